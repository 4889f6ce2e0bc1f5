#pragma once
// The file-mode work of a paste, a drop and Send to Disk over a list of
// paths, one item at a time on the engine of file_operation.h.
#include <string>
#include <vector>

#include "explorer/file_operation.h"

struct FileBatchReport {
    std::vector<std::string> done;          // targets made
    std::vector<FileOpOutcome> problems;    // failures and refusals, for a message
    bool cancelled = false;
};

// Paste: every path of the ";"-list into `folder` under a free name
// ("stem (n).ext"), moved after a cut, else copied. Missing sources and
// tokens that are not absolute paths are skipped without a word, and so is a
// cut item that already lies in `folder`.
FileBatchReport PastePathList(const std::string& pathList, const std::string& folder, bool move,
                              const AskReplace& ask);
// The same for paths given one by one (any byte a name may hold, ";" too).
FileBatchReport PastePaths(const std::vector<std::string>& paths, const std::string& folder, bool move,
                           const AskReplace& ask);

// A file-mode drop: every path moved into `folder` under its own name.
FileBatchReport MoveFilesToFolder(const std::vector<std::string>& paths, const std::string& folder,
                                  const AskReplace& ask);

// Send to Disk: every path of the ";"-list copied into `folder` under its own
// name.
FileBatchReport CopyFilesToFolder(const std::string& pathList, const std::string& folder, const AskReplace& ask);
FileBatchReport CopyPathsToFolder(const std::vector<std::string>& paths, const std::string& folder,
                                  const AskReplace& ask);

// Takes out of `paths` the folders that a move into `folder` would put into
// themselves, and returns their refusals (to be said before anything is
// asked).
std::vector<FileOpOutcome> RefusedMoves(std::vector<std::string>& paths, const std::string& folder);

// What a drop onto a pane does.
enum class DropAction { Nothing, Convert, Move };
// Nothing outside the list or without files; Convert in conversion mode;
// Nothing when the first file already lies in the target folder (compared
// exactly); else Move.
DropAction DecideDrop(bool insideList, bool conversionMode, const std::vector<std::string>& files,
                      const std::string& targetFolder);

// The texts of the drop confirmations.
std::string MoveConfirmationText(int count, const std::string& folder);
std::string ConvertConfirmationText(int count, const std::string& folder);

// A readable line for a problem of a batch ("name: reason").
std::string DescribeProblem(const FileOpOutcome& problem);
