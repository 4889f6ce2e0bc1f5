#pragma once
#include <array>
#include <optional>
#include <string>

#include "explorer/info_field.h"
#include "explorer/ui/thumbnail_frame.h"

// What the slide show reads at each step, kept while the files stay the
// same: a step looks at each file's identity (one stat) and reads or decodes
// only a file that is new or has changed since.
class CSlideShowFiles {
public:
    // The information file as the slide show reads it; null when it does not open.
    const InfoFile* Info(const std::string& path);
    // Frame `slideFrame` of the strip at `path` prepared to slide in, at the
    // screen's `scale` (PrepareThumbnailFrame, mode 2, no width limit).
    const PreparedFrame& Frame(const std::string& path, int slideFrame, double scale);
    // Forgets everything read.
    void Clear();

private:
    struct InfoRead {
        std::string path, identity;
        std::optional<InfoFile> file;
    };
    struct StripRead {
        std::string path, identity;
        double scale = 0;
        std::array<std::optional<PreparedFrame>, 3> frames;  // by the frame asked for
    };
    std::optional<InfoRead> m_info;
    std::optional<StripRead> m_strip;
};
