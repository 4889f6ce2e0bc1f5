#pragma once
#include <string>

// Registers the About box's two face pictures (ids::IDR_PNG_ABOUT_FACE and
// ids::IDR_PNG_CREDITS_FACE, type "PNG") from the images/ folder inside
// programFolder, each unless it is registered already. A missing or
// unreadable file leaves its resource absent (the face then shows no
// picture). Returns how many are registered afterwards.
int RegisterAboutFaceImages(const std::string& programFolder);
