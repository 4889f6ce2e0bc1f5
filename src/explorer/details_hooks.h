#pragma once
#include <functional>
#include <string>

class CShellListCtrl;

// What the details pane asks of the file lists, which register the answers
// when they are created. Both are called on the user-interface thread only.

// The number of items the pane shows for the folder `folderPath`, asked of
// the list the request came from: the list's items when nothing is selected,
// else the children of the selected folder that pass the list's filter (the
// list's WM_COUNT_FOLDER_ITEMS). Any thread; a list that has closed counts 0.
using FolderItemCounter = std::function<int(CShellListCtrl* list, const std::string& folderPath)>;
void SetFolderItemCounter(FolderItemCounter counter);
// 0 without a registered counter or without a list.
int CountFolderItemsForDetails(CShellListCtrl* list, const std::string& folderPath);

// The full path of the first selected item of the active explorer pane's file
// list; empty when nothing is selected.
using SelectedPathProvider = std::function<std::string()>;
void SetSelectedPathProvider(SelectedPathProvider provider);
std::string GetActiveSelectedPath();
