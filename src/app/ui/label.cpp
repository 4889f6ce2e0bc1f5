/*
 * Implements CLabel, a control that paints its own background and text. DoGetBestClientSize
 * measures the label's multi-line extent in m_font, and Wrap rewrites the label with line breaks
 * before fitting the height to that measure. Draw fills the client rectangle with m_hBrush, then
 * writes the text in m_crText, aligned by the window style. A left click opens the text as a web
 * address when m_bNotify is set; otherwise it is passed to the parent.
 */
#include "app/ui/label.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/textwrapper.h>

#include "platform/shell_open.h"

CLabel::CLabel(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos, const wxSize& size,
               long style, bool notify)
    : wxControl(parent, id, pos, size, style | wxBORDER_NONE),
      m_crText(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)),
      m_hBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE)),
      m_font(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)),
      m_bNotify(notify) {
    SetLabel(text);
    SetFont(m_font);
    // Draw fills the whole client rectangle, so no separate background erase is needed.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &CLabel::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CLabel::OnLButtonDown, this);
}

void CLabel::SetTextColor(const wxColour& colour) {
    m_crText = colour;
    Refresh(true);
    Update();
}

void CLabel::SetBkColor(const wxColour& colour) { m_hBrush = wxBrush(colour); }

void CLabel::Wrap(int width) {
    struct Lines : wxTextWrapper {
        wxString text;
        void OnOutputLine(const wxString& line) override { text += line; }
        // Called between wrapped lines, so the lines come out joined by '\n' with no trailing
        // break.
        void OnNewLine() override { text += '\n'; }
    } lines;
    lines.Wrap(this, GetLabel(), width);
    SetLabel(lines.text);
    // Drops the cached best size, which was measured from the unwrapped text, so GetBestSize
    // measures the wrapped lines.
    InvalidateBestSize();
    SetSize(wxSize(GetSize().x, GetBestSize().y));
    Refresh();
}

wxSize CLabel::DoGetBestClientSize() const {
    wxClientDC dc(const_cast<CLabel*>(this));
    dc.SetFont(m_font);
    return dc.GetMultiLineTextExtent(GetLabel());
}

void CLabel::Draw(wxDC& dc) const {
    const wxRect rect(GetClientSize());
    dc.SetBrush(m_hBrush);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
    dc.SetFont(m_font);
    dc.SetTextForeground(m_crText);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawLabel(GetLabel(), rect, GetWindowStyle() & wxALIGN_MASK);
}

void CLabel::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    Draw(dc);
}

void CLabel::OnLButtonDown(wxMouseEvent& event) {
    if (m_bNotify) {
        OpenWebPage(GetLabel().utf8_string());
        event.Skip();
        return;
    }
    // A static text without notify does not take clicks: its parent gets them.
    wxWindow* parent = GetParent();
    if (!parent) return;
    wxMouseEvent forwarded(event);
    // Converts the click through screen coordinates into the parent's client coordinates: a click
    // at (5,5) in a label placed at (10,20) arrives at about (15,25).
    forwarded.SetPosition(parent->ScreenToClient(ClientToScreen(event.GetPosition())));
    forwarded.SetEventObject(parent);
    forwarded.SetId(parent->GetId());
    parent->GetEventHandler()->ProcessEvent(forwarded);
}
