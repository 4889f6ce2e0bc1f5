#pragma once
#include <wx/bitmap.h>
#include <wx/combo.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

#include "capture/visited_site_list.h"

class CUrlDropDown;

// The hint of the empty box; a box showing it reads as empty.
extern const wxString g_strUrlHint;
// 17 (Ctrl) or 18 (Alt) after a key without that modifier, else 0.
extern int g_nLastModifierKey;
// Set when Ctrl+Enter completed an address; cleared by the next execution.
extern bool g_bNavigatePending;

// The web-address box of the toolbar: an editable box with the current
// site's icon at its left and a two-line drop-down of the visited sites that
// filters as the user types. Executing it (Enter, a choice in the list) sends
// command 1009 (IDC_URL_COMBO) up to the frame.
//
// The drop-down is a window of our own (CUrlDropDown) rather than the combo's
// popup: that one takes the keyboard while it shows, so the user could not
// type on while the filtered rows show.
class CComboBoxURLVideo : public wxComboCtrl {
public:
    CComboBoxURLVideo(wxWindow* parent, wxWindowID id, const wxSize& size = wxDefaultSize);
    ~CComboBoxURLVideo() override;

    // The box text; empty while it shows the hint.
    wxString GetUrlText() const;
    void SetUrlText(const wxString& text);

    void AddVisitedSite(const wxString& url, const wxString& title, const wxBitmap& icon, const wxString& iconFile);
    void SaveVisitedSites();
    void LoadVisitedSites();
    // Empties the history and its file, then says so.
    void ClearHistory();
    CVisitedSiteList& VisitedSites() { return m_visitedSites; }

    // Rows for every visited site, newest first.
    void Refill();
    // Rows for the sites whose address or title holds `filter` (any case).
    void FillFiltered(const wxString& filter);
    // The site a row shows.
    const CVisitedSite* SiteOfRow(int row) const;
    // The rows of the drop-down (addresses), shown or not.
    unsigned GetCount() const { return static_cast<unsigned>(m_rowTexts.size()); }
    wxString GetString(unsigned row) const { return row < m_rowTexts.size() ? m_rowTexts[row] : wxString(); }
    wxArrayString GetStrings() const { return m_rowTexts; }
    // Empties the rows (not the text, not the visited sites).
    void Clear() override;

    // The drop-down: shown with the rows it holds; with no rows it stays closed.
    void ShowDropDown();
    void HideDropDown();
    bool IsDropDownShown() const;

    // The icon of the current address (null: the default icon is drawn).
    void SetFavicon(const wxBitmap& icon);
    // Called when the mouse rests on the edit part (the frame pastes then).
    void SetHoverHandler(std::function<void()> handler) { m_onHover = std::move(handler); }

    void OnExecute();
    void DrawSiteIcon(wxDC& dc, const wxRect& rect) const;
    void DrawDropDownItem(wxDC& dc, const wxRect& rect, size_t row, bool selected) const;

    CVisitedSiteList m_visitedSites;
    int m_nIconAreaWidth = 0;
    bool m_bTyping = false;
    wxString m_strFilterText;

    // The arrow: every visited site; with none the list stays closed.
    void OnButtonClick() override;

private:
    void OnListKey(wxKeyEvent& event);
    void OnEditKey(wxKeyEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void UpdateDropDown();
    void OnFocus(wxFocusEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnTopLevelActivate(wxActivateEvent& event);
    void OnTopLevelMove(wxMoveEvent& event);
    void ShowHintIfEmpty();
    // Where the mouse resting pastes (screen): the icon area and the edit.
    wxRect PasteZone() const;
    // The box's edit (or the box) has the keyboard focus.
    bool HasKeyboard() const;
    void ChooseRow(size_t row);
    // The first characters of an address Ctrl+Enter completed, selected.
    void SelectNavigatedStart();
    const wxBitmap& SiteBitmap(const CVisitedSite& site) const;

    std::vector<int> m_rows;  // site index of each row
    wxArrayString m_rowTexts;
    CUrlDropDown* m_dropDown = nullptr;
    mutable wxBitmap m_favicon;
    wxBitmap m_defaultIcon;
    wxTimer m_hoverTimer;
    std::function<void()> m_onHover;
    bool m_settingText = false;
    // The text is the user's own: typed or edited in the box since the
    // program last set it.
    bool m_bUserText = false;
};
