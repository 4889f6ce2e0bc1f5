#pragma once
#include <string>

// The alert picture comes from outside: its size is read from the file's
// header before anything decodes it, and a picture larger than the limit is
// never decoded.

inline constexpr int kAlertPictureMaxSide = 4096;  // so at most 16 Mpixels

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size a PNG, GIF, BMP or JPEG file announces; false for any other file,
// an unreadable one or a header that names no size.
bool ReadPictureSize(const std::string& path, PictureSize& size);

// Empty when the picture at `path` may be decoded; else why not.
std::string AlertPictureProblem(const std::string& path);
