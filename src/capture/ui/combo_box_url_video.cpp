#include "capture/ui/combo_box_url_video.h"

#include <wx/artprov.h>
#include <wx/combo.h>
#include <wx/dc.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "app/ui/app_strings.h"
#include "capture/page_info.h"
#include "capture/ui/favicon_icon.h"
#include "capture/ui/url_drop_down.h"
#include "capture/url_box_zones.h"
#include "resources/resource_ids.h"

const wxString g_strUrlHint = "Enter web page address here and click Download";
int g_nLastModifierKey = 0;
bool g_bNavigatePending = false;

namespace {

constexpr int kRowHeight = 35;
constexpr int kMaxVisibleRows = 20;
constexpr int kIconArea = 32;
// Ctrl+Enter selects this many characters of the address it completed.
constexpr long kNavigateSelection = 10;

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

namespace {

// Paints the icon area left of the edit; the combo's own popup is never used.
class SiteIconArea : public wxComboPopup {
public:
    explicit SiteIconArea(const CComboBoxURLVideo* box) : m_box(box) {}
    bool Create(wxWindow*) override { return false; }
    void DestroyPopup() override { delete this; }
    wxWindow* GetControl() override { return nullptr; }
    wxString GetStringValue() const override { return wxString(); }
    bool LazyCreate() override { return true; }
    void PaintComboControl(wxDC& dc, const wxRect& rect) override { m_box->DrawSiteIcon(dc, rect); }

private:
    const CComboBoxURLVideo* m_box;
};

}  // namespace

CComboBoxURLVideo::CComboBoxURLVideo(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxComboCtrl(parent, id, wxEmptyString, wxDefaultPosition, size, wxCB_DROPDOWN | wxTE_PROCESS_ENTER) {
    m_defaultIcon = wxArtProvider::GetBitmap(wxART_GO_HOME, wxART_MENU, wxSize(16, 16));
    SetPopupControl(new SiteIconArea(this));
    // Laid out with the box's first real size: resizing the edit now, before
    // GTK gave the box a width, would ask for a negative one.
    m_widthCustomPaint = kIconArea;
    m_dropDown = new CUrlDropDown(this,
                                  {[this] { return m_rowTexts.size(); },
                                   [this](wxDC& dc, const wxRect& r, size_t row, bool selected) {
                                       DrawDropDownItem(dc, r, row, selected);
                                   },
                                   [this](size_t row) { ChooseRow(row); }},
                                  kRowHeight);
    m_hoverTimer.SetOwner(this);
    // A field of its own colours: in the toolbar the box would otherwise take
    // the toolbar's (dark under some skins) for its background.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));

    // Keys reach the box before its edit: the open list takes its own.
    Bind(wxEVT_KEY_DOWN, &CComboBoxURLVideo::OnListKey, this);
    Bind(wxEVT_MOTION, &CComboBoxURLVideo::OnMouseMove, this);
    if (wxTextCtrl* edit = GetTextCtrl()) {
        edit->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        edit->Bind(wxEVT_KEY_DOWN, &CComboBoxURLVideo::OnEditKey, this);
        edit->Bind(wxEVT_SET_FOCUS, &CComboBoxURLVideo::OnFocus, this);
        edit->Bind(wxEVT_KILL_FOCUS, &CComboBoxURLVideo::OnFocus, this);
        edit->Bind(wxEVT_MOTION, &CComboBoxURLVideo::OnMouseMove, this);
    }
    // The mouse resting on the box left of the drop-down button (the site
    // icon or the edit) pastes: the wait starts when it comes onto either.
    for (wxWindow* part : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(GetTextCtrl())}) {
        if (!part) continue;
        part->Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& e) { e.Skip(); m_hoverTimer.StartOnce(800); });
        part->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
            e.Skip();
            // Going from the icon onto the edit (or back) is no leaving.
            if (!PasteZone().Contains(wxGetMousePosition())) m_hoverTimer.Stop();
        });
    }
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // Text the user is editing (the box has the keyboard) or has typed
        // is never pasted over.
        if (m_onHover && !HasKeyboard() && !m_bUserText && PasteZone().Contains(wxGetMousePosition())) m_onHover();
    });
    Bind(wxEVT_SET_FOCUS, &CComboBoxURLVideo::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CComboBoxURLVideo::OnFocus, this);
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& e) { e.Skip(); CallAfter([this] { ShowHintIfEmpty(); }); });
    Bind(wxEVT_TEXT, &CComboBoxURLVideo::OnTextChanged, this);
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnExecute(); });
    // The list stays with the window: it goes when the window moves or
    // loses the keyboard (bound by method, so it is unbound with the box).
    if (wxWindow* top = wxGetTopLevelParent(parent)) {
        top->Bind(wxEVT_ACTIVATE, &CComboBoxURLVideo::OnTopLevelActivate, this);
        top->Bind(wxEVT_MOVE, &CComboBoxURLVideo::OnTopLevelMove, this);
    }
    ShowHintIfEmpty();
}

void CComboBoxURLVideo::OnTopLevelActivate(wxActivateEvent& event) {
    event.Skip();
    if (!event.GetActive()) HideDropDown();
}

void CComboBoxURLVideo::OnTopLevelMove(wxMoveEvent& event) {
    event.Skip();
    HideDropDown();
}

CComboBoxURLVideo::~CComboBoxURLVideo() {
    m_hoverTimer.Stop();
    if (m_dropDown) m_dropDown->Destroy();
}

wxString CComboBoxURLVideo::GetUrlText() const {
    const wxString text = GetValue();
    return text == g_strUrlHint ? wxString() : text;
}

void CComboBoxURLVideo::SetUrlText(const wxString& text) {
    m_settingText = true;
    ChangeValue(text);
    m_settingText = false;
    m_bUserText = false;
    if (wxTextCtrl* edit = GetTextCtrl()) edit->SetInsertionPointEnd();
    // The hint when empty, and the text's colour either way: a pasted address
    // replacing the hint is no hint.
    ShowHintIfEmpty();
    Refresh();
}

wxRect CComboBoxURLVideo::PasteZone() const {
    const wxRect box = GetScreenRect();
    const wxTextCtrl* edit = GetTextCtrl();
    const int right = edit ? edit->GetScreenRect().GetRight() : box.GetRight() - kIconArea;
    return wxRect(box.x, box.y, right - box.x + 1, box.height);
}

bool CComboBoxURLVideo::HasKeyboard() const {
    const wxWindow* focus = wxWindow::FindFocus();
    return focus && (focus == GetTextCtrl() || focus == this);
}

void CComboBoxURLVideo::ShowHintIfEmpty() {
    wxTextCtrl* edit = GetTextCtrl();
    const bool focused = HasKeyboard();
    m_settingText = true;
    if (GetValue().empty() && !focused) ChangeValue(g_strUrlHint);
    else if (GetValue() == g_strUrlHint && focused) ChangeValue(wxString());
    m_settingText = false;
    if (edit) {
        const bool hint = GetValue() == g_strUrlHint;
        edit->SetForegroundColour(wxSystemSettings::GetColour(hint ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_WINDOWTEXT));
        edit->Refresh();
    }
    Refresh();  // the icon area follows the text
}

void CComboBoxURLVideo::OnFocus(wxFocusEvent& event) {
    event.Skip();
    CallAfter([this] {
        ShowHintIfEmpty();
        // The list goes when the focus leaves the box.
        const wxWindow* focus = wxWindow::FindFocus();
        if (focus != this && focus != GetTextCtrl()) HideDropDown();
    });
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
    const std::string needle = filter.Lower().utf8_string();
    m_rows.clear();
    m_rowTexts.clear();
    for (int i = 0; i < m_visitedSites.GetCount(); ++i) {
        const CVisitedSite* site = m_visitedSites.GetAt(i);
        if (!needle.empty() && wxString::FromUTF8(site->m_strTitle).Lower().utf8_string().find(needle) == std::string::npos &&
            wxString::FromUTF8(site->m_strUrl).Lower().utf8_string().find(needle) == std::string::npos)
            continue;
        m_rowTexts.Add(wxString::FromUTF8(site->m_strUrl));
        m_rows.push_back(i);
    }
    if (m_rows.empty()) HideDropDown();
    else if (IsDropDownShown()) ShowDropDown();  // the new rows, the new height
}

void CComboBoxURLVideo::Clear() {
    m_rows.clear();
    m_rowTexts.clear();
    HideDropDown();
}

const CVisitedSite* CComboBoxURLVideo::SiteOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
    return m_visitedSites.GetAt(m_rows[row]);
}

void CComboBoxURLVideo::ShowDropDown() {
    if (m_rows.empty()) {
        HideDropDown();
        return;
    }
    m_dropDown->ShowBelow(this, std::min(static_cast<int>(m_rows.size()), kMaxVisibleRows));
}

void CComboBoxURLVideo::HideDropDown() {
    if (m_dropDown && m_dropDown->IsShown()) m_dropDown->Hide();
}

bool CComboBoxURLVideo::IsDropDownShown() const { return m_dropDown && m_dropDown->IsShown(); }

void CComboBoxURLVideo::OnButtonClick() {
    m_bTyping = false;
    if (IsDropDownShown()) {
        HideDropDown();
        return;
    }
    Refill();
    ShowDropDown();
    if (wxTextCtrl* edit = GetTextCtrl()) edit->SetFocus();
}

void CComboBoxURLVideo::ChooseRow(size_t row) {
    if (row >= m_rowTexts.size()) return;
    SetUrlText(m_rowTexts[row]);
    HideDropDown();
    OnExecute();
}

void CComboBoxURLVideo::SetFavicon(const wxBitmap& icon) {
    m_favicon = icon;
    Refresh();
}

void CComboBoxURLVideo::OnTextChanged(wxCommandEvent& event) {
    event.Skip();
    if (!m_settingText) m_bUserText = !GetUrlText().empty();
    ShowHintIfEmpty();
    if (m_settingText || !m_bTyping) return;
    UpdateDropDown();
}

void CComboBoxURLVideo::UpdateDropDown() {
    m_strFilterText = GetUrlText();
    m_bTyping = false;
    FillFiltered(m_strFilterText);
    // The list opens by itself with the rows that match; the text and the
    // caret stay as typed (the list never takes the focus).
    ShowDropDown();
}

void CComboBoxURLVideo::OnListKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_F4 && !event.HasAnyModifiers()) {
        // Opens the list with the rows it holds (no refill); none: stays closed.
        m_bTyping = false;
        if (!IsDropDownShown()) ShowDropDown();
        return;
    }
    if (!IsDropDownShown() || event.AltDown()) {
        event.Skip();
        return;
    }
    int delta = 0;
    switch (key) {
    case WXK_UP: case WXK_NUMPAD_UP: delta = -1; break;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: delta = 1; break;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: delta = -kMaxVisibleRows; break;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: delta = kMaxVisibleRows; break;
    case WXK_ESCAPE:
        HideDropDown();
        return;
    case WXK_RETURN: case WXK_NUMPAD_ENTER:
        HideDropDown();
        event.Skip();  // the edit executes the box
        return;
    default:
        event.Skip();
        return;
    }
    // The key moves in the list and does not filter.
    m_bTyping = false;
    const int row = m_dropDown->MoveSelection(delta);
    if (row != wxNOT_FOUND) {
        m_settingText = true;
        ChangeValue(m_rowTexts[row]);
        m_settingText = false;
        if (wxTextCtrl* edit = GetTextCtrl()) edit->SetInsertionPointEnd();
    }
}

void CComboBoxURLVideo::OnEditKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    event.Skip();
    m_bTyping = true;
    wxTextCtrl* edit = GetTextCtrl();
    switch (key) {
    case WXK_PAGEUP: case WXK_PAGEDOWN: case WXK_UP: case WXK_DOWN:
        if (!event.AltDown() && IsDropDownShown()) m_bTyping = false;
        break;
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
        SelectNavigatedStart();
        event.Skip(false);
        OnExecute();
        return;
    }
    g_nLastModifierKey = !event.AltDown() ? 18 : (!event.ControlDown() ? 17 : g_nLastModifierKey);
}

void CComboBoxURLVideo::OnMouseMove(wxMouseEvent& event) {
    event.Skip();
    wxPoint at = event.GetPosition();
    if (event.GetEventObject() != this) at = ScreenToClient(static_cast<wxWindow*>(event.GetEventObject())->ClientToScreen(at));
    const UrlBoxZone zone = UrlBoxZoneAt(at.x, GetClientSize().x, m_nIconAreaWidth, GetUrlText().utf8_string());
    static const wxCursor hand(wxCURSOR_HAND);
    SetCursor(zone.handCursor ? hand : wxNullCursor);
    if (zone.toolTip && wxString::FromUTF8(*zone.toolTip) != GetToolTipText()) {
        const wxString tip = wxString::FromUTF8(*zone.toolTip);
        if (tip.empty()) UnsetToolTip();
        else SetToolTip(tip);
    }
}

void CComboBoxURLVideo::OnExecute() {
    const bool refocus = g_bNavigatePending;
    g_bNavigatePending = false;
    if (!refocus) {
        m_bTyping = false;
        m_strFilterText.clear();
    }
    HideDropDown();
    wxCommandEvent command(wxEVT_MENU, ids::IDC_URL_COMBO);
    command.SetEventObject(this);
    ProcessWindowEvent(command);
    if (refocus) {
        // Back in the edit with the completed address's first characters
        // ("www.<name>") selected. GTK selects the whole text when an entry
        // takes the focus, so the selection is made again after that.
        if (wxTextCtrl* edit = GetTextCtrl()) {
            edit->SetFocus();
            SelectNavigatedStart();
            CallAfter([this] { SelectNavigatedStart(); });
        }
    }
}

void CComboBoxURLVideo::SelectNavigatedStart() {
    wxTextCtrl* edit = GetTextCtrl();
    if (!edit || GetUrlText().empty()) return;
    // The caret goes to the selection's end, in view (moving it on GTK would
    // drop the selection).
    edit->SetSelection(0, std::min<long>(kNavigateSelection, edit->GetLastPosition()));
}

const wxBitmap& CComboBoxURLVideo::SiteBitmap(const CVisitedSite& site) const {
    static const wxBitmap none;
    if (!site.m_hIcon && !site.m_strIconFile.empty()) {
        const wxBitmap icon = LoadCachedFavicon(FaviconFolder() + site.m_strIconFile);
        if (icon.IsOk()) const_cast<CVisitedSite&>(site).m_hIcon = std::make_shared<const wxBitmap>(icon);
    }
    return site.m_hIcon ? *static_cast<const wxBitmap*>(site.m_hIcon.get()) : none;
}

void CComboBoxURLVideo::DrawSiteIcon(wxDC& dc, const wxRect& rect) const {
    // A box with an address shows the icon of the last fetched one (or the
    // default icon); an empty box forgets it and shows the default icon.
    if (GetUrlText().empty()) m_favicon = wxBitmap();
    const wxBitmap& icon = m_favicon.IsOk() ? m_favicon : m_defaultIcon;
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
    if (icon.IsOk()) dc.DrawBitmap(icon, rect.x + 8, rect.y + (rect.height - 16) / 2, true);
    const_cast<CComboBoxURLVideo*>(this)->m_nIconAreaWidth = 36;
}

void CComboBoxURLVideo::DrawDropDownItem(wxDC& dc, const wxRect& rect, size_t item, bool selected) const {
    if (item >= m_rowTexts.size()) return;
    const wxString url = m_rowTexts[item].Strip(wxString::both);
    if (url.empty()) return;
    const wxRect text(rect.x + 22, rect.y + 2, rect.width - 42, rect.height - 4);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxDCClipper clip(dc, rect);

    const wxFont addressFont(wxFontInfo(wxSize(0, 11)).FaceName("Verdana"));
    dc.SetTextForeground(selected ? wxColour(198, 255, 198) : wxColour(51, 102, 51));
    DrawMarked(dc, url, m_strFilterText, addressFont, text.x, text.GetBottom() - 13);

    const CVisitedSite* site = SiteOfRow(static_cast<int>(item));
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
