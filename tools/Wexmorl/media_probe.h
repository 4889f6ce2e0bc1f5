#pragma once
#include <cstdint>
#include <string>

// The demuxers a conversion may read: real media containers only. Playlists
// (hls, dash), concat lists and image sequences are left out, since they make
// FFmpeg open further files or the network.
extern const char kDemuxerWhitelist[];

// What the library needs to know about a source before running ffmpeg.
struct MediaInfo {
    bool opened = false;
    std::string error;          // why it did not open
    int64_t durationUs = 0;     // 0 when unknown
    bool hasVideo = false;
    double frameRate = 0;       // of the first video stream, 0 when unknown
    int64_t videoBitrate = 0;   // bit/s of the video stream, estimated from the
                                // container when the stream does not say; 0 unknown
};

// Opens a local file (file protocol and the demuxer whitelist only) and reads
// its stream information.
MediaInfo ProbeMedia(const std::string& path);
