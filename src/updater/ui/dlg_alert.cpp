/*
 * Stores an alert's picture ahead of time and shows it in a modal dialog. StoreAlertPicture
 * decodes and fits the downloaded picture, then writes it as a PNG through ReplaceFileAtomically.
 * ShowModal later loads that file through LoadPicture, and OnPaint centres it in m_rcPicture. The
 * mouse handlers make a press in the picture confirm like Continue and a press elsewhere drag the
 * dialog. OnContinue writes the hidden check box back to g_bDisplayAlerts.
 */
#include "updater/ui/dlg_alert.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "app/settings.h"
#include "app/ui/wx_ids.h"
#include "platform/atomic_file.h"
#include "platform/picture_header.h"
#include "platform/ui/network_picture.h"
#include "updater/customer_alerts.h"

bool StoreAlertPicture(const std::string& picture, const std::string& path, std::string* problem) {
    ::unlink(path.c_str());  // no earlier alert's picture is shown for this one
    const wxImage fitted = DecodeNetworkPicture(picture, kAlertPictureMaxSide,
                                                wxSize(kAlertPictureWidth, kAlertPictureHeight), problem);
    // On a refused or undecodable picture, the reason is left as the decoder wrote it.
    if (!fitted.IsOk()) return false;
    const std::string png = EncodePng(fitted);
    if (png.empty()) {
        if (problem) *problem = "the picture cannot be written";
        return false;
    }
    if (ReplaceFileAtomically(path, png)) return true;
    if (problem) *problem = "the picture cannot be written to " + path;
    return false;
}

CDlgAlert::CDlgAlert(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Tarsk Customer Alert", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxSTAY_ON_TOP) {
    SetClientSize(500, 360);
    auto* text = new wxStaticText(this, 1064,
                                  "In order to keep Tarsk customers current on News, Updates and Exclusive "
                                  "Special Offers, we will occasionally send you optional alert notifications.",
                                  wxPoint(12, 16), wxSize(476, 40));
    // Black text on a white text background; the dialog keeps its own colour.
    text->SetForegroundColour(*wxBLACK);
    text->SetBackgroundColour(*wxWHITE);
    text->Wrap(476);
    auto* ok = new wxButton(this, wxID_OK, "Continue", wxPoint(326, 322), wxSize(75, 26));
    ok->SetDefault();
    new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(408, 322), wxSize(75, 26));
    m_chkAlways = new wxCheckBox(this, wxids::ToWx(56076), "Always show occasional alerts", wxPoint(12, 328));
    m_chkAlways->Hide();
    Bind(wxEVT_PAINT, &CDlgAlert::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CDlgAlert::OnLButtonDown, this);
    Bind(wxEVT_MOTION, &CDlgAlert::OnMouseMove, this);
    Bind(wxEVT_LEFT_UP, &CDlgAlert::OnLButtonUp, this);
    // A lost capture ends the drag, so later moves are not followed.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragging = false; });
    // Only Continue is bound here. Cancel closes with wxID_CANCEL and leaves g_bDisplayAlerts as
    // it was.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnContinue(); });
}

int CDlgAlert::ShowModal() {
    // Loaded before showing, so the unchanged box writes the same value back on Continue.
    m_chkAlways->SetValue(g_bDisplayAlerts);
    LoadPicture();
    CentreOnScreen();
    return wxDialog::ShowModal();
}

void CDlgAlert::LoadPicture() {
    m_bitmap.Empty();
    // The stored picture is already fitted into the rectangle: anything larger
    // is not decoded.
    std::string bytes, problem;
    if (!ReadPictureFile(m_strImagePath, bytes, kAlertPictureMaxBytes)) return;  // shows nothing
    // The side limit is the larger side, 480, and the target is 480 by 240.
    const wxImage image = DecodeNetworkPicture(bytes, std::max(m_rcPicture.width, m_rcPicture.height),
                                               m_rcPicture.GetSize(), &problem);
    if (!image.IsOk()) {
        // The dialog still opens, without a picture.
        std::fprintf(stderr, "Quorvane: the alert picture is not shown: %s\n", problem.c_str());
        return;
    }
    m_bitmap.m_pBitmap = std::make_unique<wxBitmap>(image);
}

void CDlgAlert::OnContinue() {
    g_bDisplayAlerts = m_chkAlways->GetValue();
    EndModal(wxID_OK);
}

void CDlgAlert::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxBitmap* picture = m_bitmap;
    if (!picture || !picture->IsOk()) return;
    // Centred in the rectangle, at the size it was fitted to.
    const wxPoint at = m_rcPicture.GetTopLeft() + wxPoint((m_rcPicture.width - picture->GetWidth()) / 2,
                                                          (m_rcPicture.height - picture->GetHeight()) / 2);
    dc.DrawBitmap(*picture, at, true);
}

void CDlgAlert::OnLButtonDown(wxMouseEvent& event) {
    // Skipped so the default handling still runs after this one.
    event.Skip();
    if (m_rcPicture.Contains(event.GetPosition())) {
        OnContinue();
        return;
    }
    // Anywhere else the dialog is dragged by its body.
    m_dragging = true;
    m_dragStart = ClientToScreen(event.GetPosition());
    // Guarded so a second press does not capture the mouse twice.
    if (!HasCapture()) CaptureMouse();
}

void CDlgAlert::OnLButtonUp(wxMouseEvent& event) {
    event.Skip();
    m_dragging = false;
    if (HasCapture()) ReleaseMouse();
}

void CDlgAlert::OnMouseMove(wxMouseEvent& event) {
    if (m_dragging && event.Dragging()) {
        const wxPoint now = ClientToScreen(event.GetPosition());
        // Screen coordinates keep the delta independent of the dialog's own movement.
        Move(GetPosition() + (now - m_dragStart));
        m_dragStart = now;
    }
    // The hand shows over the picture's rectangle even when no picture was loaded.
    SetCursor(m_rcPicture.Contains(event.GetPosition()) ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    event.Skip();
}
