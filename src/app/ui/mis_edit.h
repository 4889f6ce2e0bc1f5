#pragma once
#include <wx/textctrl.h>

// A one-line edit in which Enter (with Shift or Ctrl too) moves the focus to
// the next control of its parent instead of closing the dialog or pressing
// its default button. Alt+Enter is left alone.
class CMisEdit : public wxTextCtrl {
public:
    CMisEdit(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

private:
    void OnCharHook(wxKeyEvent& event);
};
