#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "info_line.h"

// One picked frame, 24-bit, rows top-down, pixels in B, G, R order.
struct RgbFrame {
    int width = 0, height = 0;
    std::vector<uint8_t> bgr;  // width * height * 3
    int64_t timeUs = 0;        // its presentation time from the start
};

// Opens a local media file once and picks frames from it. Only real media
// containers are opened (no playlists, concat lists or image sequences) and
// only through the file protocol.
class MediaReader {
public:
    MediaReader();
    ~MediaReader();
    MediaReader(const MediaReader&) = delete;
    MediaReader& operator=(const MediaReader&) = delete;

    // False with a reason in Error() when the file is no usable video.
    bool Open(const std::string& path);
    const std::string& Error() const { return m_error; }
    const MediaFacts& Facts() const { return m_facts; }

    // The frame at `fraction` (0..1) of the length: the keyframe at or before
    // it, or the frame at the point itself when an earlier call already took
    // that keyframe (a file without an index: the next keyframe). Scaled to
    // `height` rows with the display aspect and rotation applied. A frame of
    // one colour is passed over for a later one where there is any.
    bool GrabFrame(double fraction, int height, RgbFrame& out);

private:
    bool GrabNear(double fraction, int height, RgbFrame& out);

    struct Impl;
    Impl* m;
    MediaFacts m_facts;
    std::string m_error;
};
