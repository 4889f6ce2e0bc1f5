/*
 * Decides when the Edit commands are enabled and which shortcuts act on files.
 */
#include "app/command_rules.h"

#include "resources/resource_ids.h"

bool IsEditPasteEnabled(const EditState& s) {
    if (s.focusInPathBox || s.labelEditOpen) return true;
    // For example, 'a;b;' or an empty clipboard enables Paste, but 'hello' does not.
    return s.clipboardPathList.empty() || s.clipboardPathList.back() == ';';
}

bool IsEditCopyEnabled(const EditState& s) { return s.focusInPathBox || !s.firstSelectedPath.empty(); }

bool IsEditCutEnabled(const EditState& s) { return !s.firstSelectedPath.empty(); }

bool ActsOnFiles(int command) {
    using namespace ids;
    return command == ID_EDIT_DELETE || command == ID_EDIT_SELECT_ALL || command == ID_EDIT_CUT ||
           command == ID_EDIT_COPY || command == ID_EDIT_PASTE;
}
