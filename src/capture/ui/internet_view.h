#pragma once
#include <wx/panel.h>

// The browser view that takes the right column when a pane opens the
// Internet folder.
class CInternetView : public wxPanel {
public:
    explicit CInternetView(wxWindow* parent);
};
