// The conversion library's muxer table against ffmpeg's own guess, from the
// libavformat the system's ffmpeg uses.
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include "../../tools/Wexmorl/muxer_names.h"

namespace {

// av_guess_format picks a muxer by the file name's extension. A null format or name gives an empty
// string, which the caller asserts against.
std::string FfmpegGuess(const std::string& name) {
    const AVOutputFormat* format = av_guess_format(nullptr, name.c_str(), nullptr);
    return format && format->name ? format->name : std::string();
}

}  // namespace

TEST(MuxerNames, EveryKnownExtensionGetsTheMuxerFfmpegWouldPick) {
    for (const char* ext : {"3g2", "3gp", "aac", "ac3", "asf", "avi", "flac", "flv", "m2ts", "m4a",
                            "m4v", "mka", "mkv", "mov", "mp3", "mp4", "mpeg", "mpg", "mts", "nut",
                            "ogg", "ogv", "opus", "ts", "wav", "webm", "wma", "wmv"}) {
        // Each extension is tried after a full path and after an upper-case base name.
        for (const std::string name : {std::string("/out/clip.") + ext, std::string("CLIP.") + ext}) {
            SCOPED_TRACE(name);
            const std::string guess = FfmpegGuess(name);
            ASSERT_FALSE(guess.empty());
            EXPECT_EQ(MuxerForFileName(name), guess);
        }
    }
    // An upper-case extension still maps to the same lower-case muxer name.
    EXPECT_EQ(MuxerForFileName("/out/CLIP.MP4"), "mp4");
}

TEST(MuxerNames, OtherNamesAreLeftToANamedFile) {
    // No extension, a dot file, a dot only in a folder name, an unknown extension, an extra
    // trailing extension and an empty extension all give an empty muxer name.
    for (const char* name : {"/out/clip", "/out/.mp4", "/out.mp4/clip", "/out/clip.xyz", "/out/clip.mp4.part",
                             "/out/clip."})
        EXPECT_EQ(MuxerForFileName(name), "") << name;
}
