/*
 * Keeps the last information file and the last strip's prepared frames for the slide show, each
 * tied to a path and its FileIdentity string, so a repeated step on an unchanged file reuses them.
 * Info and Frame each hold a single entry and replace it whole when the path or identity differs
 * (for frames, also the scale). Clear drops both.
 */
#include "explorer/ui/slide_show_files.h"

#include "explorer/frame_geometry.h"
#include "platform/file_identity.h"

namespace {
constexpr int kInfoLine1Chars = 4095, kInfoStampChars = 99;
}  // namespace

const InfoFile* CSlideShowFiles::Info(const std::string& path) {
    const std::string identity = FileIdentity(path);
    if (identity.empty()) {
        m_info.reset();
        return nullptr;
    }
    // A new path or identity starts an entry with no file before the read, so a file that fails to
    // read is remembered as failed and not read again until its identity changes.
    if (!m_info || m_info->path != path || m_info->identity != identity) {
        InfoFile file;
        m_info = InfoRead{path, identity, std::nullopt};
        if (ReadInfoFile(path, file, kInfoLine1Chars, kInfoStampChars)) m_info->file = std::move(file);
    }
    return m_info->file ? &*m_info->file : nullptr;
}

const PreparedFrame& CSlideShowFiles::Frame(const std::string& path, int slideFrame, double scale) {
    const std::string identity = FileIdentity(path);
    // A strip that cannot be seen is read every time, as before: it may come.
    if (identity.empty() || !m_strip || m_strip->path != path || m_strip->identity != identity ||
        m_strip->scale != scale)
        m_strip = StripRead{path, identity, scale, {}};
    // The slot is chosen by slideFrame modulo 3, so a request for frame 4 shares slot 1. With an
    // empty identity the slot is prepared afresh on every call.
    std::optional<PreparedFrame>& frame = m_strip->frames[static_cast<size_t>(slideFrame) % 3];
    if (!frame || identity.empty()) frame = PrepareThumbnailFrame(path, kDrawSlideIn, 0, slideFrame, scale);
    return *frame;
}

void CSlideShowFiles::Clear() {
    m_info.reset();
    m_strip.reset();
}
