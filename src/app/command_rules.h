#pragma once
#include <string>

// When the Edit commands are enabled, for the active pane: where the keyboard
// focus is, whether a rename editor is open, the list's first selected path
// and the path list on the clipboard.
struct EditState {
    bool focusInPathBox = false;
    bool labelEditOpen = false;
    std::string firstSelectedPath;
    std::string clipboardPathList;
};

// Paste: in the path box or a rename editor; otherwise when the clipboard's
// path list is empty or ends with ";" (file lists end with ";").
bool IsEditPasteEnabled(const EditState& s);
// Copy: in the path box; otherwise with a selected item.
bool IsEditCopyEnabled(const EditState& s);
// Cut and Delete: with a selected item.
bool IsEditCutEnabled(const EditState& s);

// The shortcuts that act on files (Delete, Select All, Cut, Copy, Paste):
// their keys are left to a focused text box, where they edit the text.
bool ActsOnFiles(int command);
