// The main window as a user meets it under a window manager: keys, clicks and
// right-clicks on the running program, the outcome read from the screen, the
// X server or the settings file.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/html/helpfrm.h>
#include <wx/combobox.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/settings.h"
#include "app/ui/main_frame.h"
#include "app/window_placement.h"
#include "capture/ui/internet_view.h"
#include "conversion/ui/conversion_properties.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/profile_store.h"
#include "platform/ui/toolbar_native.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_support.h"

using namespace testsupport;
using namespace std::chrono_literals;

// From GDK's X11 backend (its header would bring X11's macros into the tests).
extern "C" unsigned long gdk_x11_window_get_xid(GdkWindow* window);

namespace {

// Output of a shell command line (the X tools the user's desktop would show).
std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

class UserSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartWindowManager());
        AppProfile().WriteProfileInt("MainFrame", "Startup", 0);
    }
    void TearDown() override {
        if (CMainFrame* frame = GetMainFrame()) frame->Destroy();
        PumpFor(50ms);
    }
    // The whole start of the program, until its window is on screen and active.
    CMainFrame* Start() {
        EXPECT_TRUE(wxTheApp->CallOnInit());
        CMainFrame* frame = GetMainFrame();
        EXPECT_NE(frame, nullptr);
        if (frame) {
            EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen() && frame->IsActive(); }));
        }
        PumpFor(300ms);
        return frame;
    }
    static void Key(int key, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
        PumpFor(150ms);
    }
    static void ClickAt(const wxPoint& screen, wxMouseButton button = wxMOUSE_BTN_LEFT) {
        wxUIActionSimulator sim;
        sim.MouseMove(screen);
        PumpFor(100ms);
        sim.MouseClick(button);
        PumpFor(200ms);
    }
    static wxString Xid(wxWindow* w) {
        return wxString::Format("%lu", gdk_x11_window_get_xid(gtk_widget_get_window(w->GetHandle())));
    }
};

}  // namespace

TEST_F(UserSession, TabFromTheFirstPaneReachesEveryPartAndAltDSelectsTheAddress) {
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    frame->m_pUrlCombo->SetValue("http://example.org/watch?v=1");
    wxWindow* first = g_pLeftView->m_wndList->GetItemArea();
    first->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == first; }));

    // Tab on from the first pane: the focus must pass the address box, a tool
    // button, the conversion settings and come back round to the first pane.
    CComboBoxURLVideo* address = frame->m_pUrlCombo;
    const auto inAddress = [&](wxWindow* focus) { return focus && (focus == address || address->IsDescendant(focus)); };
    bool sawAddress = false, sawTool = false, sawSettings = false, sawRightPane = false, backAtFirst = false;
    std::string trail;
    for (int i = 0; i < 60 && !backAtFirst; ++i) {
        Key(WXK_TAB);
        wxWindow* focus = wxWindow::FindFocus();
        trail += (focus ? wxString(focus->GetClassInfo()->GetClassName()) : wxString("none")).utf8_string() + " ";
        sawAddress |= inAddress(focus);
        sawTool |= GetFocusedToolPos(frame->GetToolBar()) >= 0;
        sawRightPane |= focus && g_pRightView->IsDescendant(focus);
        sawSettings |= focus && frame->m_convProperties->IsDescendant(focus);
        backAtFirst = sawAddress && focus && g_pLeftView->IsDescendant(focus);
    }
    EXPECT_TRUE(sawRightPane) << trail;
    EXPECT_TRUE(sawSettings) << trail;
    EXPECT_TRUE(sawAddress) << trail;
    EXPECT_TRUE(sawTool) << trail;
    EXPECT_TRUE(backAtFirst) << trail;

    // Alt+D from a file list: the whole address, selected, in the focused box.
    first->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == first; }));
    Key('D', wxMOD_ALT);
    EXPECT_TRUE(inAddress(wxWindow::FindFocus()));
    long from = -1, to = -1;
    address->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, address->GetLastPosition());
}

TEST_F(UserSession, AtTheLeastSizeEveryControlLiesInsideTheWindow) {
    AppProfile().WriteProfileInt("MainFrame", "iWinState", 1);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // The user drags the window as small as it goes.
    frame->SetSize(300, 200);
    PumpFor(1s);
    const wxRect window = frame->GetScreenRect();
    std::string outside;
    std::function<void(wxWindow*)> check = [&](wxWindow* w) {
        for (wxWindow* child : w->GetChildren()) {
            if (!child->IsShown() || child->IsTopLevel()) continue;
            if (dynamic_cast<wxControl*>(child)) {
                // A label may reach past the edge (its text is short); every
                // control starts inside and shows enough of itself to be used.
                const wxRect r = child->GetScreenRect();
                const wxRect seen = r.Intersect(window);
                const bool usable = dynamic_cast<wxStaticText*>(child) ? seen.width >= 8 : seen == r;
                if (!window.Contains(r.GetTopLeft()) || !usable || r.width < 8 || r.height < 8)
                    outside += wxString(child->GetClassInfo()->GetClassName()).utf8_string() + " '" +
                               child->GetLabel().utf8_string() + "' ";
            }
            check(child);
        }
    };
    check(frame);
    EXPECT_EQ(outside, "") << "window " << window.width << "x" << window.height;
    // The path boxes still show a path, not "/tm".
    for (CvsLeftView* pane : {static_cast<CvsLeftView*>(g_pLeftView), static_cast<CvsLeftView*>(g_pRightView)})
        EXPECT_GE(pane->m_wndPathCombo->GetSize().x, 150);
}
