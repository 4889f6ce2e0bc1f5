#pragma once
// The questions and messages of the file operations: Replace, Skip or Cancel
// for an existing name, and one message for what could not be done.
#include "explorer/file_batch.h"

class wxWindow;

// Asks with a message box over `parent`.
AskReplace AskReplaceWithDialog(wxWindow* parent);
// Shows the problems of a batch; nothing when there were none.
void ShowBatchProblems(wxWindow* parent, const FileBatchReport& report);
// Delete: asks over `parent` (raised first), then moves the items to the
// Trash; what went and what failed (shown). Nothing done when the user says
// No.
FileBatchReport TrashAfterAsking(wxWindow* parent, const std::vector<std::string>& paths);
