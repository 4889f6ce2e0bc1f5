/*
 * Defines wxEVT_SHELL_NOTIFY and sends a code through it at once, synchronously; a null target is
 * ignored.
 */
#include "explorer/ui/shell_notify.h"

wxDEFINE_EVENT(wxEVT_SHELL_NOTIFY, wxCommandEvent);

void SendShellNotify(wxEvtHandler* target, int code) {
    if (!target) return;
    wxCommandEvent ev(wxEVT_SHELL_NOTIFY);
    ev.SetInt(code);
    target->ProcessEvent(ev);
}
