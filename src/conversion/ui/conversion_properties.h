#pragma once
#include <wx/panel.h>

class CConvPropDlg;

// The window of the "Video Conversion Settings" pane. Its content, the
// CConvPropDlg, is created when the pane is first shown.
class CConversionProperties : public wxPanel {
public:
    explicit CConversionProperties(wxWindow* parent, wxWindowID id = wxID_ANY);

    // Creates the content now when it does not exist yet; false when it cannot.
    bool Create();
    // The content, or nullptr before it was created.
    CConvPropDlg* GetDialog() const { return m_dlg; }

protected:
    wxSize DoGetBestSize() const override;

private:
    CConvPropDlg* m_dlg = nullptr;
};
