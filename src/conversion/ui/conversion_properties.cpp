#include "conversion/ui/conversion_properties.h"

#include <wx/dcscreen.h>
#include <wx/sizer.h>

#include <algorithm>

#include "conversion/ui/conv_prop_dlg.h"
#include "conversion/ui/format_combo.h"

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
    // Wide enough for the format box to show its widest row whole, with the
    // box's arrow and the pane's margins, and for the grid's labels and values.
    wxScreenDC dc;
    dc.SetFont(GetFont());
    const int formats = CFormatCombo::WidestRow(dc) + 3 * dc.GetCharHeight() + 16;
    const int grid = CConvPropDlg::GridWidth(dc) + 8;
    return wxSize(std::max({270, formats, grid}), 350);
}
