/*
 * Stores the two callbacks that the file lists register and forwards the pane's questions to them,
 * answering 0 or an empty string while none is set.
 */
#include "explorer/details_hooks.h"

namespace {
FolderItemCounter g_counter;
SelectedPathProvider g_selected;
}  // namespace

void SetFolderItemCounter(FolderItemCounter counter) { g_counter = std::move(counter); }

int CountFolderItemsForDetails(CShellListCtrl* list, const std::string& folderPath) {
    return g_counter && list ? g_counter(list, folderPath) : 0;
}

void SetSelectedPathProvider(SelectedPathProvider provider) { g_selected = std::move(provider); }

std::string GetActiveSelectedPath() { return g_selected ? g_selected() : std::string(); }
