#pragma once
#include <wx/bitmap.h>

#include <string>

// A site's icon as the address box shows it: 16 by 16, made once from the
// picture the site sent and cached as that small icon.

// Makes the icon from a downloaded picture and writes it to the cache file
// (an icon file holding one 16 x 16 PNG). Any thread; the picture is refused
// above kFaviconMaxSide pixels a side before it is decoded. False, with the
// reason, when it is refused or cannot be decoded: nothing is cached then.
bool StoreFaviconIcon(const std::string& picture, const std::string& cachePath, std::string* problem = nullptr);

// The cached icon (user-interface thread); an invalid bitmap when there is
// none or the file is no picture of a size a site's icon may have.
wxBitmap LoadCachedFavicon(const std::string& cachePath);
