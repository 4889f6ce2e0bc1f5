#pragma once
// The shell-notification message as a wx event: the code is the event's
// GetInt() (see the shellnotify codes in explorer/shell_list_base.h).
#include <wx/event.h>

wxDECLARE_EVENT(wxEVT_SHELL_NOTIFY, wxCommandEvent);

#define EVT_SHELL_NOTIFY(func) wx__DECLARE_EVT0(wxEVT_SHELL_NOTIFY, wxCommandEventHandler(func))

// Sends the notification to a window's handler at once.
void SendShellNotify(wxEvtHandler* target, int code);
