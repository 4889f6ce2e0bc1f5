#include "conversion/ui/conversion_properties.h"

#include <wx/dcscreen.h>
#include <wx/sizer.h>

#include <algorithm>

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

wxSize CConversionProperties::DoGetBestSize() const {
    // 270 pixels at the usual text size (a 17-pixel line), where the explorer
    // columns need the rest of a small window; with larger text as wide as the
    // grid's labels and values need.
    wxScreenDC dc;
    dc.SetFont(GetFont());
    const int line = dc.GetCharHeight();
    int width = 270 * line / 17;
    if (line > 17) width = std::max(width, CConvPropDlg::GridWidth(dc) + 8);
    return wxSize(std::max(270, width), 350);
}
