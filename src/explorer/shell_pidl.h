#pragma once
// The item toolbox that the file list and the folder tree share: the
// attributes asked of items, the state an item shows in a row (cut look for
// hidden items, the link overlay), and the command hook of the context menu.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "explorer/shell_namespace.h"

struct ShellItemState {
    bool cut = false;  // hidden items look cut
    int overlay = 0;   // 0 none, 1 shared-folder hand, 2 link arrow
};

class CXTPShellPidl {
public:
    virtual ~CXTPShellPidl() = default;

    // A chosen context-menu command (Part of the menu's contract: see
    // context_menu_model.h). Nothing here; the file list overrides it.
    virtual void OnShellMenuCommand(int /*command*/) {}

    ShellItemState GetShellItemState(uint32_t attributes) const;

    // The ";"-terminated path list of our own file clipboard; empty when the
    // clipboard holds none (set by the program's clipboard code).
    static std::function<std::string()>& PrivateClipboardListSource();
    static std::string GetPrivateClipboardList();
    // Carries out one of our shell's menu entries (Delete, Properties, Open
    // With ...) on paths; true when done. Set by the program; unset, every
    // such entry is refused and reaches the command hook with its own id.
    static std::function<bool(int id, const std::vector<std::string>& paths)>& ShellVerbs();

    uint32_t m_ulSFGAOFlags = 0;
    bool m_bShowShellLinkIcons = true;
};
