#pragma once
#include <string>

// The current conversion settings handed from the settings pane to the batch.
// Texts are empty for "Original (No Change)".
struct CONVERSIONSETTINGS {
    std::string strSize;             // "640x480"
    std::string strFrameRate;        // "29.97"
    std::string strAudioSampleRate;  // "48000" (Hz)
    std::string strAudioBitrate;     // "128" (kbps)
    std::string strVideoBitrate;     // "200", "600", "1200", "x15", "x20" or a custom kbps text
    int nFormat = 0;                 // format box row 0..34
};
