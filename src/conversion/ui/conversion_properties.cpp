#include "conversion/ui/conversion_properties.h"

#include <wx/sizer.h>

#include "conversion/ui/conv_prop_dlg.h"

CConversionProperties::CConversionProperties(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {
    SetSizer(new wxBoxSizer(wxVERTICAL));
    // The content comes when the pane is first on screen.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        e.Skip();
        if (!m_dlg && IsShownOnScreen()) Create();
    });
}

bool CConversionProperties::Create() {
    if (m_dlg) return true;
    m_dlg = new CConvPropDlg(this);
    g_pConvPropDlg = m_dlg;
    GetSizer()->Add(m_dlg, 1, wxEXPAND);
    Layout();
    return true;
}
