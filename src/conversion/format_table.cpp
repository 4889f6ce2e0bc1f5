/*
 * Builds the table of 35 output formats once, on the first call, and answers lookups by row index.
 * Each row holds its combo text, the target extension and two option lists: the first attempt's,
 * and a second attempt's. Row() gives both attempts the same options, while the Super Fast rows 9
 * to 12 copy the streams first and re-encode only on the second attempt. GetConversionFormat
 * bounds the index by kFormatCount. IsSeparatorFormat lists the separator rows by number, so it
 * must be kept in step with the table's Separator() entries.
 */
#include "format_table.h"

namespace {

using Options = std::vector<std::string>;

// Shared option lists, each made of name and value pairs; kCopy passes video and audio through
// unchanged, and kReencode re-encodes only the video.
const Options kMpeg4Stereo = {"-vcodec", "mpeg4", "-ac", "2"};
const Options kCopy = {"-vcodec", "copy", "-acodec", "copy"};
const Options kReencode = {"-vcodec", "mpeg4"};

ConversionFormat Row(const char* text, const char* ext, Options options) {
    // The same list fills options and retryOptions, so a retry of a plain row repeats its first
    // attempt.
    ConversionFormat f{text, ext, options, options};
    return f;
}

// A separator row has no options, but its extension is ".mp4" rather than empty.
ConversionFormat Separator() { return Row("-", ".mp4", {}); }

const std::vector<ConversionFormat>& Table() {
    // Positions are the combo's row numbers, so inserting or removing a row shifts every later
    // index that IsSeparatorFormat, IsSuperFastFormat and the callers use.
    static const std::vector<ConversionFormat> table = {
        /*  0 */ Row("Original (Do Not Convert)", "", {}),
        /*  1 */ Separator(),
        /*  2 */ Row("3GP Format (*.3gp)", ".3gp",
                     {"-vcodec", "mpeg4", "-acodec", "aac", "-strict", "experimental", "-ac", "1"}),
        /*  3 */ Row("AVI Format (*.avi)", ".avi", {"-ac", "2"}),
        /*  4 */ Row("MP4 Format (*.mp4)", ".mp4", kMpeg4Stereo),
        /*  5 */ Row("MP4 HD Format (*.mp4)", ".mp4", kMpeg4Stereo),
        /*  6 */ Row("MPEG Format (*.mpg)", ".mpg",
                     {"-vcodec", "mpeg1video", "-acodec", "mp2", "-ac", "2"}),
        /*  7 */ Row("WMV Format (*.wmv)", ".wmv",
                     {"-vcodec", "wmv2", "-acodec", "wmav2", "-ac", "2", "-f", "asf"}),
        /*  8 */ Separator(),
        /*  9 */ {"Super Fast FLV to MP4", ".mp4", kCopy, kReencode},
        // FLV cannot hold mpeg4 video: the second attempt uses FLV's own codec.
        /* 10 */ {"Super Fast MP4 to FLV", ".flv", kCopy, {"-vcodec", "flv"}},
        /* 11 */ {"Super Fast MP4 to MOV", ".mov", kCopy, kReencode},
        /* 12 */ {"Super Fast MOV to MP4", ".mp4", kCopy, kReencode},
        /* 13 */ Separator(),
        /* 14 */ Row("MP3 Format (*.mp3)", ".mp3", {"-acodec", "libmp3lame", "-ac", "2"}),
        /* 15 */ Separator(),
        /* 16 */ {"Sony PSP (*.mp4)|Max 480x272", ".mp4", {"-f", "psp"},
                  {"-vcodec", "mpeg4", "-f", "psp"}},
        /* 17 */ Separator(),
        /* 18 */ Row("QuickTime HD (*.mov)|Max 1280x720", ".mov",
                     {"-vcodec", "mpeg4", "-ac", "2", "-f", "mov"}),
        /* 19 */ Row("QuickTime (*.mov)|Max 320x240", ".mov",
                     {"-vcodec", "mpeg4", "-ac", "2", "-f", "mov"}),
        /* 20 */ Separator(),
        /* 21 */ Row("Apple iPad|Max 1024x768", ".mp4", kMpeg4Stereo),
        /* 22 */ Row("Apple iPhone 4|Max 960x640", ".mp4", kMpeg4Stereo),
        /* 23 */ Row("Apple iPhone 1-3GS|Max 480x320", ".mp4", kMpeg4Stereo),
        /* 24 */ Row("Apple iPod Touch|Max 960x640", ".mp4", kMpeg4Stereo),
        /* 25 */ Row("Apple iPod Touch 1-3G|Max 480x320", ".mp4", kMpeg4Stereo),
        /* 26 */ Row("Apple iPod Classic/Nano|Max 320x240", ".mp4", kMpeg4Stereo),
        /* 27 */ Row("Apple iPod 5G|Max 320x240", ".mp4", kMpeg4Stereo),
        /* 28 */ Separator(),
        /* 29 */ Row("Android Large Screen 480p|Max 854x480", ".mp4", kMpeg4Stereo),
        /* 30 */ Row("Android Normal Screen 320p|Max 480x320", ".mp4", kMpeg4Stereo),
        /* 31 */ Row("Android Small Screen 240p|Max 432x240", ".mp4", kMpeg4Stereo),
        /* 32 */ Separator(),
        /* 33 */ Row("YouTube 16:9 HD|Max 1280x720", ".mp4", kMpeg4Stereo),
        /* 34 */ Row("YouTube 4:3 SD (Standard)|Max 640x480", ".mp4", kMpeg4Stereo),
    };
    return table;
}

}  // namespace

const ConversionFormat& GetConversionFormat(int nFormat) {
    // A static entry, so the reference returned for a bad index stays valid; for example, -1 and
    // 35 both give it.
    static const ConversionFormat separator = Separator();
    if (nFormat < 0 || nFormat >= kFormatCount) return separator;
    return Table()[static_cast<size_t>(nFormat)];
}

bool IsSeparatorFormat(int nFormat) {
    switch (nFormat) {
        case 1: case 8: case 13: case 15: case 17: case 20: case 28: case 32:
            return true;
        default:
            return false;
    }
}

// Gives true for 9 and 12, and false for the separator 8 and for 13.
bool IsSuperFastFormat(int nFormat) { return nFormat >= 9 && nFormat <= 12; }
