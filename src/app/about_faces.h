#pragma once
#include <string>

// Registers the About box's two face pictures (ids::IDR_PNG_ABOUT_FACE and
// ids::IDR_PNG_CREDITS_FACE, type "PNG") and their double-size versions
// (the _2X ids, files named "...@2x.png") from the images/ folder inside
// programFolder, each unless it is registered already. A missing or
// unreadable file leaves its resource absent (the face then shows no
// picture, or its usual size doubled). Returns how many are registered
// afterwards.
int RegisterAboutFaceImages(const std::string& programFolder);

// The face picture to draw on a screen of the given content scale: the
// double-size one (pixelScale 2) from 150 % on when it is registered, else
// faceId itself (pixelScale 1).
struct AboutFacePicture {
    int id;
    int pixelScale;
};
AboutFacePicture AboutFaceForScale(int faceId, double contentScale);
