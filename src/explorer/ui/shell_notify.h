#pragma once
#include <wx/event.h>

// The shell-notification message of the file lists, folder trees, watchers,
// panes and frame: GetInt() carries the code (0 to 8), GetExtraLong() the
// tree item's or list row's data.
wxDECLARE_EVENT(EVT_SHELL_NOTIFY, wxCommandEvent);

namespace shellnotify {
inline constexpr int kInternetFolder = 5;  // a pane opened the Internet folder
}
