#include "explorer/ui/file_properties.h"

#include "explorer/ui/file_prop_dlg.h"

CFileProperties::CFileProperties(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    // The theme's background without an erase event, which nothing here
    // handles: its drawing context would be made at every redraw inside.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    Bind(wxEVT_IDLE, &CFileProperties::OnIdle, this);
    Bind(wxEVT_SIZE, &CFileProperties::OnSize, this);
}

bool CFileProperties::Create() {
    if (m_dlg) return true;
    try {
        m_dlg = new CFilePropDlg(this);
    } catch (...) {
        return false;
    }
    m_dlg->SetSize(GetClientSize());
    g_pFilePropDlg = m_dlg;
    return true;
}

void CFileProperties::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (!m_dlg && IsShownOnScreen()) Create();
}

void CFileProperties::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (m_dlg) m_dlg->SetSize(GetClientSize());
}
