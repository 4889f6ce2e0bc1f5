#pragma once
#include <wx/image.h>

#include <string>

// Pictures from the network, decoded on any thread (an image, not a bitmap):
// the header is read first and a picture with a side longer than maxSide
// pixels is refused before anything decodes it; a GIF gives its first frame
// only, an icon file the entry nearest the box. The picture comes back scaled
// to fit `box`, keeping its aspect. An invalid image, with the reason in
// `problem`, when it is refused or cannot be decoded.
wxImage DecodeNetworkPicture(const std::string& bytes, int maxSide, wxSize box, std::string* problem = nullptr);

// The picture as the bytes of a PNG file, as it is cached; empty when it
// cannot be encoded.
std::string EncodePng(const wxImage& image);
