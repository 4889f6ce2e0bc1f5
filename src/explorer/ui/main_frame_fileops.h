#pragma once
// The frame's file commands on the active pane (CvsLeftView::GetActivePane).
// The frame binds its commands to these.
#include <string>

class CMainFrame;
class CShellListCtrl;
class CvsLeftView;


void FileOpsCreateFolder(CMainFrame& frame);      // 32836
void FileOpsCreateShortcut(CMainFrame& frame);    // 32837
void FileOpsSendToDisk(CMainFrame& frame);        // 32824
void FileOpsSendToEmail(CMainFrame& frame);       // 32825
void FileOpsSendToPrinter(CMainFrame& frame);     // 32826
// Enables 32824, 32825, 32826 and 32837.
bool FileOpsSelectionCommandsEnabled(CMainFrame& frame);
// Burn CD/DVD...: stages the active list's selection, then burns.
void FileOpsBurnDisc(CMainFrame& frame);
// Set Filter: runs the dialog with `filter`; after OK stores the text there
// and gives it to both lists.
void FileOpsShowFileFilterDialog(CMainFrame& frame, std::string& filter);
