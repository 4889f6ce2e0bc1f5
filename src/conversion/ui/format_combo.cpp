/*
 * Draws the read-only format box's rows itself and remembers the last Up or Down key pressed in
 * it. A row whose text starts with "-" is drawn as a grey line. Otherwise the text before "|" is
 * the name, drawn 23 pixels in, after a 16-pixel icon, and the text after "|" is a grey hint
 * placed by HintLeft. TakeKeyDirection returns +1, -1 or 0 and clears it, so each key press is
 * read once.
 */
#include "conversion/ui/format_combo.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

#include "conversion/format_rows.h"
#include "conversion/ui/conv_icons.h"

CFormatCombo::CFormatCombo(wxWindow* parent, int id)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           wxCB_READONLY) {
    // The key is remembered whether it arrives as a key-down or as a char hook; Skip leaves the
    // box's own handling of the key in place.
    auto remember = [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_DOWN || e.GetKeyCode() == WXK_NUMPAD_DOWN) m_keyDirection = +1;
        if (e.GetKeyCode() == WXK_UP || e.GetKeyCode() == WXK_NUMPAD_UP) m_keyDirection = -1;
        e.Skip();
    };
    Bind(wxEVT_KEY_DOWN, remember);
    Bind(wxEVT_CHAR_HOOK, remember);
}

int CFormatCombo::TakeKeyDirection() {
    const int d = m_keyDirection;
    m_keyDirection = 0;
    return d;
}

wxCoord CFormatCombo::OnMeasureItem(size_t) const { return std::max(20, GetCharHeight() + 6); }

int CFormatCombo::HintLeft(wxDC& dc, const wxString& name) {
    // The hint at 165 pixels, or after the name when the font makes the name
    // reach that far.
    return std::max(165, 23 + dc.GetTextExtent(name).x + dc.GetCharWidth());
}

void CFormatCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (item < 0) return;
    const wxString text = GetString(item);
    const bool separator = text.StartsWith("-");
    if (separator) {
        dc.SetPen(wxPen(wxColour(192, 192, 192), 1));
        const int y = rect.y + rect.height / 2;
        dc.DrawLine(rect.x, y, rect.GetRight(), y);
        return;
    }
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
    // The highlight fills only rows of the open list, not the face of the closed box.
    if (selected && !(flags & wxODCB_PAINTING_CONTROL)) {
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_GRADIENTINACTIVECAPTION)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
    }
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(selected ? wxColour(26, 0, 0) : *wxBLACK);
    const int bar = text.Find('|');
    wxRect textRect(rect.x + 23, rect.y, rect.width - 23, rect.height);
    dc.DrawLabel(bar == wxNOT_FOUND ? text : text.Left(bar), textRect, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    const int hintX = bar == wxNOT_FOUND ? 0 : HintLeft(dc, text.Left(bar));
    // The closed box leaves out a hint it has no room for, rather than cut it.
    const bool hintFits = bar != wxNOT_FOUND && (!(flags & wxODCB_PAINTING_CONTROL) ||
                                                 hintX + dc.GetTextExtent(text.Mid(bar + 1)).x <= rect.width);
    if (hintFits) {
        dc.SetTextForeground(wxColour(127, 127, 127));
        wxRect hintRect(rect.x + hintX, rect.y, std::max(0, rect.width - hintX), rect.height);
        dc.DrawLabel(text.Mid(bar + 1), hintRect, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }
    // The icon is centred in the row's height but kept at least 2 pixels from the top, which
    // matters only for rows lower than 20 pixels.
    const wxBitmap icon = ConvIcon(conv::FormatRowIcon(item), 16);
    if (icon.IsOk()) dc.DrawBitmap(icon, rect.x + 2, rect.y + std::max(2, (rect.height - 16) / 2), true);
}
