#pragma once
#include <wx/panel.h>

class wxWebView;

// The browser view that takes the right column when a pane opens the
// Internet folder: an embedded browser showing the start page.
class CInternetView : public wxPanel {
public:
    explicit CInternetView(wxWindow* parent);

    // The page the view opens with: the maker's web site.
    static wxString StartPage();

    // Opens the start page (also when the document is made new again).
    void OnInitialUpdate();

    wxWebView* m_pBrowser = nullptr;
};
