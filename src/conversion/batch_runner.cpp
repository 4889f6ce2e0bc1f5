/*
 * Runs a conversion batch. Each source's target is the output folder plus the name that the
 * target-name function gives the source's file name. The converter is called once, and called
 * again with retry set after kFailed unless a cancel came in. The runner counts files processed
 * and converted, and reports the remaining count after each file.
 */
#include "conversion/batch_runner.h"

#include <filesystem>

namespace conv {

CBatchRunner::CBatchRunner(Converter convert, TargetName targetName)
    : m_convert(std::move(convert)), m_targetName(std::move(targetName)) {}

BatchResult CBatchRunner::Run(const std::vector<std::string>& sources, const std::string& outputFolder,
                              const RemainingChanged& onRemaining) {
    BatchResult result;
    m_bCancel = false;
    int remaining = static_cast<int>(sources.size());
    std::string folder = outputFolder;
    // "/out" becomes "/out/", so "a.mp4" maps to "/out/" plus its target name.
    if (!folder.empty() && folder.back() != '/') folder += '/';

    for (const std::string& source : sources) {
        if (m_bCancel) break;
        const size_t slash = source.rfind('/');
        const std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
        ConvAttempt attempt{source, folder + m_targetName(name), false};

        std::error_code ec;
        // Checked before the first attempt, so only a file that attempt created is removed before
        // the retry.
        const bool targetWasThere = std::filesystem::exists(std::filesystem::symlink_status(attempt.target, ec));
        int r = m_convert(attempt);
        if (r == kFailed && !m_bCancel) {
            // Remove what the failed attempt may have left, so the second one
            // is not refused; a file that stood there before is never touched.
            if (!targetWasThere) std::filesystem::remove(attempt.target, ec);
            attempt.retry = true;
            r = m_convert(attempt);
        }
        // A file counts as converted when either attempt returns kConverted; it counts as
        // processed whatever its result.
        if (r == kConverted) ++result.converted;
        ++result.processed;
        --remaining;
        if (onRemaining) onRemaining(remaining);
    }
    result.cancelled = m_bCancel;
    return result;
}

}  // namespace conv
