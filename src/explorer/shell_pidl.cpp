/*
 * Turns item attributes into a row's look and holds the process-wide hooks for the private
 * clipboard and the shell's menu verbs, each a function-local static shared by every instance.
 */
#include "explorer/shell_pidl.h"

ShellItemState CXTPShellPidl::GetShellItemState(uint32_t attributes) const {
    ShellItemState s;
    s.cut = attributes & sfgao::GHOSTED;
    // The link arrow needs m_bShowShellLinkIcons and wins over the share hand.
    if ((attributes & sfgao::LINK) && m_bShowShellLinkIcons) s.overlay = 2;
    else if (attributes & sfgao::SHARE) s.overlay = 1;
    return s;
}

std::function<std::string()>& CXTPShellPidl::PrivateClipboardListSource() {
    static std::function<std::string()> source;
    return source;
}

std::string CXTPShellPidl::GetPrivateClipboardList() {
    auto& source = PrivateClipboardListSource();
    std::string list = source ? source() : std::string();
    // An unset source gives an empty list; a non-empty one is closed with ';'.
    if (!list.empty() && list.back() != ';') list += ';';
    return list;
}

std::function<bool(int, const std::vector<std::string>&)>& CXTPShellPidl::ShellVerbs() {
    static std::function<bool(int, const std::vector<std::string>&)> verbs;
    return verbs;
}
