#include "explorer/ui/vs_left_view.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

#include "app/ui/resource_icons.h"
#include "app/ui/wx_ids.h"
#include "resources/resource_ids.h"

CvsLeftView* g_pLeftView = nullptr;
CvsLeftView* g_pRightView = nullptr;

CvsLeftView::CvsLeftView(wxWindow* parent, bool isLeft) : wxPanel(parent, wxID_ANY) {
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    m_wndPathCombo = new wxComboBox(this, wxID_ANY);
    bar->Add(m_wndPathCombo, 1, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_btnUp = new wxButton(this, wxids::ToWx(ids::IDC_PANE_UP), wxEmptyString, wxDefaultPosition,
                           wxDefaultSize, wxBU_EXACTFIT);
    m_btnUp->SetBitmap(wxArtProvider::GetBitmap(wxART_GO_UP, wxART_BUTTON));
    bar->Add(m_btnUp, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    if (isLeft) {
        m_btnConvertMode = new wxBitmapToggleButton(this, wxids::ToWx(ids::IDC_CONVERT_MODE),
                                                    ResourceBitmap(ids::IDI_CONVERT_MODE_ON, 24));
        bar->Add(m_btnConvertMode, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(bar, 0, wxEXPAND);
    top->AddStretchSpacer();
    SetSizer(top);
}

void CvsLeftView::SelectPath(const wxString& path) { m_wndPathCombo->SetValue(path); }

wxString CvsLeftView::GetCurrentFolder() const { return m_wndPathCombo->GetValue(); }

void CvsLeftView::SetConvertMode(bool on) {
    if (!m_btnConvertMode) return;
    m_btnConvertMode->SetValue(on);
    m_btnConvertMode->SetBitmap(ResourceBitmap(on ? ids::IDI_CONVERT_MODE_ON : ids::IDI_CONVERT_MODE_OFF, 24));
}
