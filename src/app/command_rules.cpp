#include "app/command_rules.h"

bool IsEditPasteEnabled(const EditState& s) {
    if (s.focusInPathBox || s.labelEditOpen) return true;
    return s.clipboardPathList.empty() || s.clipboardPathList.back() == ';';
}

bool IsEditCopyEnabled(const EditState& s) { return s.focusInPathBox || !s.firstSelectedPath.empty(); }

bool IsEditCutEnabled(const EditState& s) { return !s.firstSelectedPath.empty(); }
