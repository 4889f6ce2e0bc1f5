#pragma once
#include <cstddef>
#include <string>

// Pictures from the network (site icons, alert pictures) are measured from
// their headers before anything decodes them: a decoder allocates what the
// header announces, so a small file can ask for gigabytes.

enum class PictureFormat { Unknown, Png, Gif, Bmp, Jpeg, Ico };

struct PictureSize {
    int width = 0;
    int height = 0;
};

struct PictureHeader {
    PictureFormat format = PictureFormat::Unknown;
    // The largest area a decoder would allocate: for a GIF the screen and
    // every frame placed on it, for an icon file its largest entry.
    PictureSize size;
    // GIF: the length of the file up to the end of its first frame. The
    // toolkit's GIF reader decodes every frame; it is given only these bytes
    // and a trailer.
    std::size_t gifFirstFrameEnd = 0;
    // Icon file: the entry to decode (the smallest one at least as large as
    // asked for, else the largest), where its picture starts and how long it
    // is, and whether that picture is a PNG (else a bitmap).
    int icoEntry = -1;
    std::size_t icoEntryOffset = 0;
    std::size_t icoEntryLength = 0;
    bool icoEntryIsPng = false;
};

// Reads the header of the picture in `bytes` (PNG, GIF, BMP, JPEG or icon
// file). False, with the reason in `problem`, for any other file or a header
// that is cut short or damaged. `wantSide` chooses the icon entry.
bool ReadPictureHeader(const std::string& bytes, PictureHeader& header, std::string& problem, int wantSide = 16);

// Empty when the picture in `bytes` may be decoded: its header reads and no
// side of anything in it is longer than maxSide pixels. Else why not.
std::string PictureProblem(const std::string& bytes, int maxSide, PictureHeader* header = nullptr,
                           int wantSide = 16);

// The size a picture is shown at in a box: scaled up or down until it fits,
// keeping its aspect (at least one pixel each way).
PictureSize FitPicture(PictureSize picture, PictureSize box);

// The bytes of a picture file, when it is no larger than maxBytes.
bool ReadPictureFile(const std::string& path, std::string& bytes, std::size_t maxBytes);
