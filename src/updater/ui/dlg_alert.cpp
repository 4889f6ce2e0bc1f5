#include "updater/ui/dlg_alert.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

#include "app/settings.h"
#include "app/ui/wx_ids.h"

CDlgAlert::CDlgAlert(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Tarsk Customer Alert", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxSTAY_ON_TOP) {
    SetClientSize(500, 360);
    auto* text = new wxStaticText(this, 1064,
                                  "In order to keep Tarsk customers current on News, Updates and Exclusive "
                                  "Special Offers, we will occasionally send you optional alert notifications.",
                                  wxPoint(12, 16), wxSize(476, 40));
    text->SetForegroundColour(*wxBLACK);
    text->Wrap(476);
    auto* ok = new wxButton(this, wxID_OK, "Continue", wxPoint(326, 322), wxSize(75, 26));
    ok->SetDefault();
    new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(408, 322), wxSize(75, 26));
    m_chkAlways = new wxCheckBox(this, wxids::ToWx(56076), "Always show occasional alerts", wxPoint(12, 328));
    m_chkAlways->Hide();
    Bind(wxEVT_PAINT, &CDlgAlert::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CDlgAlert::OnLButtonDown, this);
    Bind(wxEVT_MOTION, &CDlgAlert::OnMouseMove, this);
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnContinue(); });
}

int CDlgAlert::ShowModal() {
    m_chkAlways->SetValue(g_bDisplayAlerts);
    m_bitmap.Load(wxString::FromUTF8(m_strImagePath));  // an unreadable picture shows nothing
    CentreOnScreen();
    return wxDialog::ShowModal();
}

void CDlgAlert::OnContinue() {
    g_bDisplayAlerts = m_chkAlways->GetValue();
    EndModal(wxID_OK);
}

void CDlgAlert::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxBitmap* picture = m_bitmap;
    if (!picture || !picture->IsOk()) return;
    wxImage image = picture->ConvertToImage();
    if (!image.IsOk()) return;
    image.Rescale(m_rcPicture.width, m_rcPicture.height, wxIMAGE_QUALITY_HIGH);
    dc.DrawBitmap(wxBitmap(image), m_rcPicture.GetTopLeft(), true);
}

void CDlgAlert::OnLButtonDown(wxMouseEvent& event) {
    event.Skip();
    if (m_rcPicture.Contains(event.GetPosition())) OnContinue();
}

void CDlgAlert::OnMouseMove(wxMouseEvent& event) {
    SetCursor(m_rcPicture.Contains(event.GetPosition()) ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    event.Skip();
}
