#include "app/ui/mis_edit.h"

CMisEdit::CMisEdit(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                   const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style | wxTE_PROCESS_ENTER) {
    // The key hook runs before the dialog and the frame see the key.
    Bind(wxEVT_CHAR_HOOK, &CMisEdit::OnCharHook, this);
    Bind(wxEVT_TEXT_ENTER, [](wxCommandEvent&) {});
}

void CMisEdit::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.AltDown()) {
        event.Skip();
        return;
    }
    Navigate(wxNavigationKeyEvent::IsForward);
}
