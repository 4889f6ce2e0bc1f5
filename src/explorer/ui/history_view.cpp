/*
 * Draws a placeholder pane: a 19-pixel caption strip in the desktop's active-caption colours, a
 * close button at its right end, and the label centred in a 100 by 50 box, light on the top and
 * left edges and dark on the bottom and right. The close button folds away the nearest splitter
 * above the pane, or hides the pane when there is none.
 */
#include "explorer/ui/history_view.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/splitter.h>
#include <wx/stattext.h>

CPlaceholderView::CPlaceholderView(wxWindow* parent, const wxString& caption, const wxString& label)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_STATIC | wxCLIP_CHILDREN), m_label(label) {
    m_wndCaption = new wxStaticText(this, wxID_ANY, caption, wxPoint(0, 0), wxSize(0, 19),
                                    wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_wndCaption->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION));
    m_wndCaption->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_CAPTIONTEXT));
    m_btnClose = new wxBitmapButton(this, 101, wxArtProvider::GetBitmap(wxART_CLOSE, wxART_BUTTON, wxSize(16, 15)),
                                    wxPoint(0, 2), wxSize(16, 15), wxBORDER_NONE);
    m_btnClose->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClosePane(); });
    Bind(wxEVT_SIZE, &CPlaceholderView::OnSize, this);
    Bind(wxEVT_PAINT, &CPlaceholderView::OnPaint, this);
}

void CPlaceholderView::OnSize(wxSizeEvent& e) {
    e.Skip();
    const int width = GetClientSize().x;
    m_wndCaption->SetSize(0, 0, width, 19);
    // The button sits two pixels in from the right edge, so a width of 300 puts it at x 282 to
    // 297. The caption spans the whole width, so Raise keeps the button drawn above it.
    m_btnClose->SetSize(width - 18, 2, 16, 15);
    m_btnClose->Raise();
    // The label's box is worked out from the client size at each paint, so the whole pane is
    // redrawn whenever that size changes.
    Refresh();
}

void CPlaceholderView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // The box's top left is the centre less 50 and 25, so a 300 by 200 client puts the box at
    // (100, 75).
    const wxPoint c = wxRect(GetClientSize()).GetPosition() + GetClientSize() / 2;
    const wxRect box(c.x - 50, c.y - 25, 100, 50);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
    dc.DrawLine(box.GetTopLeft(), box.GetTopRight());
    dc.DrawLine(box.GetTopLeft(), box.GetBottomLeft());
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(box.GetBottomLeft(), box.GetBottomRight());
    dc.DrawLine(box.GetTopRight(), box.GetBottomRight() + wxPoint(0, 1));
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawLabel(m_label, box, wxALIGN_CENTRE);
}

void CPlaceholderView::OnClosePane() {
    // The frame's splitter hides its first column: this pane.
    for (wxWindow* w = GetParent(); w; w = w->GetParent())
        if (auto* splitter = dynamic_cast<wxSplitterWindow*>(w)) {
            // Window 1 of the first splitter found going up is removed. When that splitter is
            // already unsplit, nothing changes and the pane is not hidden either.
            if (splitter->IsSplit()) splitter->Unsplit(splitter->GetWindow1());
            return;
        }
    Hide();
}
