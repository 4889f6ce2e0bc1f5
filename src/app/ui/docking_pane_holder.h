#pragma once
#include <wx/panel.h>

#include <functional>

// The window a docking pane shows. Its content (a settings or details dialog)
// is created when the pane is first shown on screen, not with the frame.
class CDockingPaneHolder : public wxPanel {
public:
    using Factory = std::function<wxWindow*(wxWindow* parent)>;

    CDockingPaneHolder(wxWindow* parent, Factory factory);

    wxWindow* GetContent() const { return m_content; }
    // Creates the content now when it does not exist yet.
    wxWindow* EnsureContent();

private:
    void OnIdle(wxIdleEvent& event);

    Factory m_factory;
    wxWindow* m_content = nullptr;
};
