/*
 * Runs file operations over a list of source paths and folds each item's outcome into one
 * FileBatchReport. The paste, move and copy loops share one shape: call RemoveCopyDebris on the
 * target folder, skip empty, relative or missing sources, run one operation per item, record it
 * through Note, and stop at the first cancellation. RefusedMoves, DecideDrop and the text
 * functions prepare and word what a drop or paste shows the user.
 */
#include "explorer/file_batch.h"

#include <cstring>

#include "explorer/path_list.h"
#include "platform/paths.h"

namespace {
// Skipped, Missing and SameItem leave no trace in the report. A Failed folder copy that lists its
// failed entries counts as done, and each failed entry becomes a problem of its own.
void Note(FileBatchReport& report, const FileOpOutcome& r) {
    switch (r.result) {
    case FileOpResult::Done: report.done.push_back(r.target); break;
    case FileOpResult::Skipped:
    case FileOpResult::Missing:
    case FileOpResult::SameItem: break;
    case FileOpResult::Cancelled: report.cancelled = true; break;
    case FileOpResult::IntoItself: report.problems.push_back(r); break;
    case FileOpResult::Failed:
        if (r.notCopied.empty()) {
            report.problems.push_back(r);
            break;
        }
        // A folder copied all but these.
        report.done.push_back(r.target);
        report.problems.insert(report.problems.end(), r.notCopied.begin(), r.notCopied.end());
        break;
    }
}

// "/a/b/" gives "/a/", and "name" without a slash gives "". The trailing slash is kept so the
// result can be compared with WithTrailingSlash.
std::string FolderOf(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

FileBatchReport PastePathList(const std::string& pathList, const std::string& folder, bool move,
                              const AskReplace& ask) {
    return PastePaths(SplitPathList(pathList), folder, move, ask);
}

FileBatchReport PastePaths(const std::vector<std::string>& paths, const std::string& folder, bool move,
                           const AskReplace& ask) {
    FileBatchReport report;
    RemoveCopyDebris(folder);
    for (const auto& source : paths) {
        // Relative tokens and sources that no longer exist are dropped silently, never reported as
        // problems.
        if (source.empty() || source[0] != '/' || !ItemExists(source)) continue;
        // A cut pasted back into its own folder stays where it is.
        if (move && LiesDirectlyIn(source, folder)) continue;
        const std::string target = FreePasteTarget(folder, source);
        Note(report, move ? MoveItem(source, target, ask) : CopyItem(source, target, ask));
        // After a cancellation the remaining sources are not touched; targets already made stay
        // listed in done.
        if (report.cancelled) break;
    }
    return report;
}

FileBatchReport MoveFilesToFolder(const std::vector<std::string>& paths, const std::string& folder,
                                  const AskReplace& ask) {
    FileBatchReport report;
    RemoveCopyDebris(folder);
    for (const auto& source : paths) {
        if (source.empty() || source[0] != '/' || !ItemExists(source)) continue;
        Note(report, MoveIntoFolder(source, folder, ask));
        if (report.cancelled) break;
    }
    return report;
}

FileBatchReport CopyFilesToFolder(const std::string& pathList, const std::string& folder, const AskReplace& ask) {
    return CopyPathsToFolder(SplitPathList(pathList), folder, ask);
}

FileBatchReport CopyPathsToFolder(const std::vector<std::string>& paths, const std::string& folder,
                                  const AskReplace& ask) {
    FileBatchReport report;
    RemoveCopyDebris(folder);
    for (const auto& source : paths) {
        if (source.empty() || source[0] != '/' || !ItemExists(source)) continue;
        Note(report, CopyIntoFolder(source, folder, ask));
        if (report.cancelled) break;
    }
    return report;
}

std::vector<FileOpOutcome> RefusedMoves(std::vector<std::string>& paths, const std::string& folder) {
    std::vector<FileOpOutcome> refused;
    // erase_if removes the refused folders in place, keeping the others in order; the refusals
    // come back in the same order as their paths.
    std::erase_if(paths, [&](const std::string& p) {
        if (!MovesIntoItself(p, folder)) return false;
        // The error is 0 because this is a refusal, not a system failure; DescribeProblem words
        // IntoItself before it would reach strerror.
        refused.push_back({FileOpResult::IntoItself, 0, p, {}});
        return true;
    });
    return refused;
}

DropAction DecideDrop(bool insideList, bool conversionMode, const std::vector<std::string>& files,
                      const std::string& targetFolder) {
    if (!insideList || files.empty()) return DropAction::Nothing;
    if (conversionMode) return DropAction::Convert;
    // Exact comparison: two folders whose names differ in case are two folders here.
    if (FolderOf(files[0]) == WithTrailingSlash(targetFolder)) return DropAction::Nothing;
    return DropAction::Move;
}

std::string MoveConfirmationText(int count, const std::string& folder) {
    return "You are going to move " + std::to_string(count) + " file(s) to\n" + folder;
}

std::string ConvertConfirmationText(int count, const std::string& folder) {
    return "You are going to convert " + std::to_string(count) + " media file(s) to\n" + folder;
}

std::string DescribeProblem(const FileOpOutcome& problem) {
    const std::string name = GetFileNameFromPath(problem.target);
    if (problem.result == FileOpResult::IntoItself)
        return name + ": a folder cannot be copied or moved into itself.";
    // Any other problem is worded by strerror of its stored error number.
    return name + ": " + std::strerror(problem.error);
}
