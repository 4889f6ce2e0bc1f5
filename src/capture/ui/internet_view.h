#pragma once
#include <wx/panel.h>


// The browser view that takes the right column when a pane opens the
// Internet folder: an embedded browser showing the start page.
class CInternetView : public wxPanel {
public:
    explicit CInternetView(wxWindow* parent);

    // The page the view opens with: the maker's web site.
    static wxString StartPage();

    // Shows the start page again (the document was made new).
    void GoToStartPage();

    // The embedded browser; null when the engine module could not be loaded.
    wxWindow* m_pBrowser = nullptr;

private:
    void OnInitialUpdate();
};
