/*
 * Builds a frame with a left and a right explorer pane split at 500 pixels, after clearing three
 * global flags, and waits for the layout. The destructor destroys the frame and then pumps, so the
 * deferred deletion runs before the next test.
 */
#include "support/gui_panes.h"

#include <wx/frame.h>
#include <wx/splitter.h>

#include "app/settings.h"
#include "app/shared_state.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "support/gui_support.h"

namespace testsupport {

Panes::Panes() {
    g_bConvertAndCopy = false;
    g_bSuppressDetails = false;
    g_bShowTogglePrompt = false;
    frame = new wxFrame(nullptr, wxID_ANY, "panes", wxPoint(0, 0), wxSize(1000, 700));
    split = new wxSplitterWindow(frame);
    left = new CvsLeftView(split, true);
    right = new CvsRightView(split);
    split->SplitVertically(left, right, 500);
    frame->Show();
    // Waits until the left pane has real width, not only until the frame is shown.
    PumpUntil([&] { return frame->IsShownOnScreen() && left->GetSize().x > 100; });
}

Panes::~Panes() {
    frame->Destroy();
    PumpFor(std::chrono::milliseconds(50));
}

std::vector<std::string> Panes::Names(CShellListCtrl* list) {
    std::vector<std::string> out;
    for (const auto& r : list->Rows()) out.push_back(r.item.name);
    return out;
}

}  // namespace testsupport
