// The main window's keyboard ring: Tab and Shift+Tab walk through every part
// of the window (GTK would leave out the tool bar and let the conversion
// settings' grid keep the key), and Alt+D takes the user to the address.
#include <wx/propgrid/propgrid.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <functional>
#include <vector>

#include "app/ui/main_frame.h"
#include "conversion/ui/conversion_properties.h"
#include "explorer/ui/file_properties.h"
#include "platform/ui/toolbar_native.h"

namespace {

struct TabStop {
    wxWindow* window = nullptr;
    int toolPos = -1;  // a tool button of the tool bar, when not -1
};

bool CanTakeFocus(wxWindow* w) { return w->IsShownOnScreen() && w->IsEnabled(); }

// The controls that take the focus inside part, in the order of its children.
// A control is one stop: a list, a combo box or the property grid is entered
// as a whole and left as a whole.
void CollectStops(wxWindow* part, std::vector<TabStop>& stops) {
    for (wxWindow* child : part->GetChildren()) {
        if (child->IsTopLevel() || !CanTakeFocus(child)) continue;
        if (dynamic_cast<wxControl*>(child) && child->AcceptsFocusFromKeyboard())
            stops.push_back({child});
        else
            CollectStops(child, stops);
    }
}

}  // namespace

bool CMainFrame::MoveFocusByTab(bool forward) {
    // Top to bottom, left to right: the address box and the tool buttons, the
    // two columns, the conversion settings, the details pane.
    std::vector<TabStop> stops;
    if (m_pUrlCombo && CanTakeFocus(m_pUrlCombo)) stops.push_back({m_pUrlCombo});
    if (m_pToolBar)
        for (int pos = 0; pos < static_cast<int>(m_pToolBar->GetToolsCount()); ++pos)
            if (!m_pToolBar->GetToolByPos(pos)->IsControl()) stops.push_back({m_pToolBar, pos});
    for (wxWindow* part : {static_cast<wxWindow*>(m_wndSplitter), static_cast<wxWindow*>(m_convProperties),
                           static_cast<wxWindow*>(m_fileProperties)})
        if (part && CanTakeFocus(part)) CollectStops(part, stops);
    if (stops.empty()) return false;

    const wxWindow* focus = wxWindow::FindFocus();
    const int tool = GetFocusedToolPos(m_pToolBar);
    int current = -1;
    for (size_t i = 0; i < stops.size() && current < 0; ++i) {
        const TabStop& s = stops[i];
        if (s.toolPos >= 0 ? s.toolPos == tool
                           : focus && (focus == s.window || s.window->IsDescendant(const_cast<wxWindow*>(focus))))
            current = static_cast<int>(i);
    }
    const int n = static_cast<int>(stops.size());
    for (int step = 1; step <= n; ++step) {
        const int i = current < 0 ? (forward ? step - 1 : n - step)
                                  : ((current + (forward ? step : -step)) % n + n) % n;
        const TabStop& s = stops[i];
        if (s.toolPos >= 0) {
            if (FocusToolAt(m_pToolBar, s.toolPos)) return true;
            continue;
        }
        s.window->SetFocus();
        return true;
    }
    return false;
}

void CMainFrame::SelectWholeAddress() {
    if (!m_pUrlCombo) return;
    m_pUrlCombo->SetFocus();
    if (wxTextCtrl* edit = m_pUrlCombo->GetTextCtrl()) {
        edit->SetFocus();
        edit->SelectAll();
    }
}
