#pragma once
#include <cstdint>
#include <string>

// What the information file's first line tells about a video.
struct MediaFacts {
    int64_t durationUs = -1;   // container duration in microseconds, -1 unknown
    int64_t bitRate = 0;       // bit/s, 0 unknown
    std::string videoCodec, pixelFormat;
    int width = 0, height = 0;
    double frameRate = 0;      // frames per second, 0 unknown
    bool hasAudio = false;
    std::string audioCodec, channelLayout;
    int sampleRate = 0;
    std::string path;          // the video's path as given
};

// Line 1 of the information file, without line end: "|"-terminated fields
// "duration: ", "avg.bitrate: ", "Video: ", "Audio: " (only with audio) and
// "File: " last. No field value holds ", ", "|" or a control character, and
// the path cannot carry a field key; the line stays below 999 characters.
std::string FormatInfoLine(const MediaFacts& facts);

// "HH:MM:SS.cc", rounded to the nearest hundredth; "N/A" when unknown.
std::string FormatDuration(int64_t us);
// "HH:MM:SS", truncated.
std::string FormatTimeStamp(int64_t us);
// A rate the way the media tools print one: "25", "29.97", "0.5000".
std::string FormatRate(double fps);
