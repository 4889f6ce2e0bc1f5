/*
 * Holds a docking pane's content and creates it through the factory only once the panel is first
 * shown on screen, or earlier if EnsureContent is called.
 */
#include "app/ui/docking_pane_holder.h"

#include <wx/sizer.h>

CDockingPaneHolder::CDockingPaneHolder(wxWindow* parent, Factory factory)
    : wxPanel(parent, wxID_ANY), m_factory(std::move(factory)) {
    SetSizer(new wxBoxSizer(wxVERTICAL));
    Bind(wxEVT_IDLE, &CDockingPaneHolder::OnIdle, this);
}

wxWindow* CDockingPaneHolder::EnsureContent() {
    if (!m_content && m_factory) {
        m_content = m_factory(this);
        if (m_content) {
            GetSizer()->Add(m_content, 1, wxEXPAND);
            Layout();
        }
    }
    return m_content;
}

void CDockingPaneHolder::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (IsShownOnScreen()) {
        // The handler unbinds itself so the idle check runs once; if the factory returns null,
        // m_content stays empty and a later EnsureContent tries again.
        Unbind(wxEVT_IDLE, &CDockingPaneHolder::OnIdle, this);
        EnsureContent();
    }
}
