#include "capture/ui/combo_box_url_video.h"

#include <wx/artprov.h>
#include <wx/dc.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "app/ui/app_strings.h"
#include "capture/page_info.h"
#include "resources/resource_ids.h"

const wxString g_strUrlHint = "Enter web page address here and click Download";
int g_nLastModifierKey = 0;
bool g_bNavigatePending = false;

namespace {

constexpr int kRowHeight = 35;
constexpr int kMaxVisibleRows = 20;
constexpr int kIconArea = 32;

// Draws `text` at (x, y) with the first occurrence of `match` (any case) in
// bold and underlined.
void DrawMarked(wxDC& dc, const wxString& text, const wxString& match, wxFont font, int x, int y) {
    const int at = match.empty() ? wxNOT_FOUND : text.Lower().Find(match.Lower());
    if (at == wxNOT_FOUND) {
        dc.SetFont(font);
        dc.DrawText(text, x, y);
        return;
    }
    const wxString parts[] = {text.Left(at), text.Mid(at, match.length()), text.Mid(at + match.length())};
    for (int i = 0; i < 3; ++i) {
        wxFont f = font;
        if (i == 1) f = f.Bold().Underlined();
        dc.SetFont(f);
        dc.DrawText(parts[i], x, y);
        x += dc.GetTextExtent(parts[i]).x;
    }
}

}  // namespace

CComboBoxURLVideo::CComboBoxURLVideo(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, size, 0, nullptr,
                           wxCB_DROPDOWN | wxTE_PROCESS_ENTER) {
    SetToolTip(" ");
    m_defaultIcon = wxArtProvider::GetBitmap(wxART_GO_HOME, wxART_MENU, wxSize(16, 16));
    // Laid out with the box's first real size: resizing the edit now, before
    // GTK gave the box a width, would ask for a negative one.
    m_widthCustomPaint = kIconArea;
    SetPopupMaxHeight(kMaxVisibleRows * kRowHeight);
    m_hoverTimer.SetOwner(this);
    // A field of its own colours: in the toolbar the box would otherwise take
    // the toolbar's (dark under some skins) for its background.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));

    if (wxTextCtrl* edit = GetTextCtrl()) {
        edit->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        edit->Bind(wxEVT_KEY_DOWN, &CComboBoxURLVideo::OnEditKey, this);
        edit->Bind(wxEVT_SET_FOCUS, &CComboBoxURLVideo::OnFocus, this);
        edit->Bind(wxEVT_KILL_FOCUS, &CComboBoxURLVideo::OnFocus, this);
        edit->Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& e) { e.Skip(); m_hoverTimer.StartOnce(800); });
        edit->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) { e.Skip(); m_hoverTimer.Stop(); });
    }
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // The mouse rests on the edit part (not the drop-down button).
        wxTextCtrl* edit = GetTextCtrl();
        if (edit && m_onHover && edit->GetScreenRect().Contains(wxGetMousePosition())) m_onHover();
    });
    Bind(wxEVT_SET_FOCUS, &CComboBoxURLVideo::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CComboBoxURLVideo::OnFocus, this);
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& e) { e.Skip(); CallAfter([this] { ShowHintIfEmpty(); }); });
    Bind(wxEVT_TEXT, &CComboBoxURLVideo::OnTextChanged, this);
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnExecute(); });
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnExecute(); });
    Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& e) {
        e.Skip();
        if (!m_bTyping) Refill();
    });
    ShowHintIfEmpty();
}

CComboBoxURLVideo::~CComboBoxURLVideo() { m_hoverTimer.Stop(); }

wxString CComboBoxURLVideo::GetUrlText() const {
    const wxString text = GetValue();
    return text == g_strUrlHint ? wxString() : text;
}

void CComboBoxURLVideo::SetUrlText(const wxString& text) {
    m_settingText = true;
    ChangeValue(text);
    m_settingText = false;
    if (text.empty()) ShowHintIfEmpty();
    Refresh();
}

void CComboBoxURLVideo::ShowHintIfEmpty() {
    wxTextCtrl* edit = GetTextCtrl();
    const wxWindow* focus = wxWindow::FindFocus();
    const bool focused = focus && (focus == edit || focus == this);
    m_settingText = true;
    if (GetValue().empty() && !focused) ChangeValue(g_strUrlHint);
    else if (GetValue() == g_strUrlHint && focused) ChangeValue(wxString());
    m_settingText = false;
    if (edit) edit->SetForegroundColour(GetValue() == g_strUrlHint ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)
                                                                   : wxNullColour);
}

void CComboBoxURLVideo::OnFocus(wxFocusEvent& event) {
    event.Skip();
    CallAfter([this] { ShowHintIfEmpty(); });
}

void CComboBoxURLVideo::AddVisitedSite(const wxString& url, const wxString& title, const wxBitmap& icon,
                                       const wxString& iconFile) {
    SiteIcon handle = icon.IsOk() ? std::make_shared<const wxBitmap>(icon) : nullptr;
    m_visitedSites.AddOrUpdate(url.utf8_string(), title.utf8_string(), handle, iconFile.utf8_string());
}

void CComboBoxURLVideo::SaveVisitedSites() { m_visitedSites.SaveToFile(kVisitedSitesFile); }

void CComboBoxURLVideo::LoadVisitedSites() { m_visitedSites.LoadFromFile(kVisitedSitesFile); }

void CComboBoxURLVideo::ClearHistory() {
    m_visitedSites.ClearHistory();
    Refill();
    wxMessageBox("Quorvane's browser history has been deleted.", AppTitle(), wxOK | wxICON_INFORMATION);
}

void CComboBoxURLVideo::Refill() { FillFiltered(wxString()); }

void CComboBoxURLVideo::FillFiltered(const wxString& filter) {
    const wxString text = GetValue();
    const std::string needle = filter.Lower().utf8_string();
    wxArrayString rows;
    m_rows.clear();
    for (int i = 0; i < m_visitedSites.GetCount(); ++i) {
        const CVisitedSite* site = m_visitedSites.GetAt(i);
        if (!needle.empty() && wxString::FromUTF8(site->m_strTitle).Lower().utf8_string().find(needle) == std::string::npos &&
            wxString::FromUTF8(site->m_strUrl).Lower().utf8_string().find(needle) == std::string::npos)
            continue;
        rows.Add(wxString::FromUTF8(site->m_strUrl));
        m_rows.push_back(i);
    }
    m_settingText = true;
    Set(rows);  // replacing the rows empties the edit: keep the text and caret
    ChangeValue(text);
    if (wxTextCtrl* edit = GetTextCtrl()) edit->SetInsertionPointEnd();
    m_settingText = false;
    if (rows.empty() && IsPopupShown()) Dismiss();
}

const CVisitedSite* CComboBoxURLVideo::SiteOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
    return m_visitedSites.GetAt(m_rows[row]);
}

void CComboBoxURLVideo::SetFavicon(const wxBitmap& icon) {
    m_favicon = icon;
    Refresh();
}

void CComboBoxURLVideo::OnTextChanged(wxCommandEvent& event) {
    event.Skip();
    if (m_settingText || !m_bTyping) return;
    m_strFilterText = GetUrlText();
    m_bTyping = false;
    FillFiltered(m_strFilterText);
}

void CComboBoxURLVideo::OnEditKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    event.Skip();
    m_bTyping = true;
    wxTextCtrl* edit = GetTextCtrl();
    switch (key) {
    case WXK_PAGEUP: case WXK_PAGEDOWN: case WXK_UP: case WXK_DOWN:
        if (!event.AltDown() && IsPopupShown()) m_bTyping = false;
        break;
    case WXK_F4:
        m_bTyping = false;
        if (!IsPopupShown()) Popup();
        event.Skip(false);
        return;
    default:
        break;
    }
    if (key == 'D' && event.GetModifiers() == wxMOD_ALT && edit) {
        // Alt+D: the whole address, ready to be typed over.
        g_nLastModifierKey = 0;
        m_bTyping = false;
        edit->SetFocus();
        edit->SetSelection(-1, -1);
        event.Skip(false);
        return;
    }
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && event.GetModifiers() == wxMOD_CONTROL && edit) {
        // Ctrl+Enter: a typed name becomes "www.<name>.com" and is executed.
        g_bNavigatePending = true;
        m_bTyping = true;
        g_nLastModifierKey = 0;
        SetUrlText("www." + GetUrlText() + ".com");
        edit->SetFocus();
        edit->SetSelection(0, 10);
        event.Skip(false);
        OnExecute();
        return;
    }
    g_nLastModifierKey = !event.AltDown() ? 18 : (!event.ControlDown() ? 17 : g_nLastModifierKey);
}

void CComboBoxURLVideo::OnExecute() {
    const bool refocus = g_bNavigatePending;
    g_bNavigatePending = false;
    if (!refocus) {
        m_bTyping = false;
        m_strFilterText.clear();
    }
    if (IsPopupShown()) Dismiss();
    wxCommandEvent command(wxEVT_MENU, ids::IDC_URL_COMBO);
    command.SetEventObject(this);
    ProcessWindowEvent(command);
    if (refocus)
        if (wxTextCtrl* edit = GetTextCtrl()) edit->SetFocus();
}

const wxBitmap& CComboBoxURLVideo::SiteBitmap(const CVisitedSite& site) const {
    static const wxBitmap none;
    if (!site.m_hIcon && !site.m_strIconFile.empty()) {
        wxLogNull quiet;
        wxImage image;
        if (image.LoadFile(wxString::FromUTF8(FaviconFolder() + site.m_strIconFile)) && image.IsOk())
            const_cast<CVisitedSite&>(site).m_hIcon =
                std::make_shared<const wxBitmap>(image.Scale(16, 16, wxIMAGE_QUALITY_HIGH));
    }
    return site.m_hIcon ? *static_cast<const wxBitmap*>(site.m_hIcon.get()) : none;
}

void CComboBoxURLVideo::DrawSiteIcon(wxDC& dc, const wxRect& rect) const {
    const wxString text = GetUrlText();
    const wxBitmap& icon = !text.empty() && m_favicon.IsOk() ? m_favicon : m_defaultIcon;
    if (icon.IsOk()) dc.DrawBitmap(icon, rect.x + 8, rect.y + (rect.height - 16) / 2, true);
    const_cast<CComboBoxURLVideo*>(this)->m_nIconAreaWidth = 36;
}

void CComboBoxURLVideo::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (flags & wxODCB_PAINTING_CONTROL) return;
    wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
}

void CComboBoxURLVideo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (flags & wxODCB_PAINTING_CONTROL) {
        DrawSiteIcon(dc, rect);
        return;
    }
    if (item < 0) return;
    const wxString url = GetString(item).Strip(wxString::both);
    if (url.empty()) return;
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
    const wxRect text(rect.x + 22, rect.y + 2, rect.width - 42, rect.height - 4);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxDCClipper clip(dc, rect);

    const wxFont addressFont(wxFontInfo(wxSize(0, 11)).FaceName("Verdana"));
    dc.SetTextForeground(selected ? wxColour(198, 255, 198) : wxColour(51, 102, 51));
    DrawMarked(dc, url, m_strFilterText, addressFont, text.x, text.GetBottom() - 13);

    const CVisitedSite* site = SiteOfRow(item);
    if (site && wxString::FromUTF8(site->m_strUrl).IsSameAs(url, false)) {
        const wxString title = wxString::FromUTF8(site->m_strTitle);
        if (!title.empty()) {
            dc.SetTextForeground(selected ? *wxWHITE : *wxBLACK);
            DrawMarked(dc, title, GetUrlText(), wxFont(wxFontInfo(wxSize(0, 13)).FaceName("Verdana")), text.x, text.y);
        }
        const wxBitmap& icon = SiteBitmap(*site);
        if (icon.IsOk()) dc.DrawBitmap(icon, rect.x + 2, rect.y, true);
    }
    if (item > 0) {
        dc.SetPen(wxPen(wxColour(198, 198, 198)));
        dc.DrawLine(rect.x, rect.y, rect.GetRight() + 1, rect.y);
    }
}

wxCoord CComboBoxURLVideo::OnMeasureItem(size_t) const { return kRowHeight; }
