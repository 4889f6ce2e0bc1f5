#pragma once
#include <wx/bitmap.h>
#include <wx/odcombo.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

#include "capture/visited_site_list.h"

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
class CComboBoxURLVideo : public wxOwnerDrawnComboBox {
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

    // The icon of the current address (null: the default icon is drawn).
    void SetFavicon(const wxBitmap& icon);
    // Called when the mouse rests on the edit part (the frame pastes then).
    void SetHoverHandler(std::function<void()> handler) { m_onHover = std::move(handler); }

    void OnExecute();
    void DrawSiteIcon(wxDC& dc, const wxRect& rect) const;

    CVisitedSiteList m_visitedSites;
    int m_nIconAreaWidth = 0;
    bool m_bTyping = false;
    wxString m_strFilterText;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;

private:
    void OnEditKey(wxKeyEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnFocus(wxFocusEvent& event);
    void ShowHintIfEmpty();
    const wxBitmap& SiteBitmap(const CVisitedSite& site) const;

    std::vector<int> m_rows;  // site index of each row
    wxBitmap m_favicon;
    wxBitmap m_defaultIcon;
    wxTimer m_hoverTimer;
    std::function<void()> m_onHover;
    bool m_settingText = false;
};
