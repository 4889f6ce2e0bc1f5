// The main window on a netbook's 1024 by 600 screen under a window manager:
// the whole window fits, every control of the panes is on the screen, and
// buttons added through Customize find room on the toolbar.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <functional>
#include <regex>
#include <string>

#include "app/ui/customize_dlg.h"
#include "app/ui/main_frame.h"
#include "app/ui/wx_ids.h"
#include "conversion/ui/conversion_properties.h"
#include "explorer/ui/file_properties.h"
#include "explorer/ui/history_view.h"
#include "platform/profile_store.h"
#include "resources/resource_ids.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"
#include "support/gui_toolbar.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// The numbers of the first match of pattern in text.
std::vector<int> Numbers(const std::string& text, const std::string& pattern) {
    std::smatch m;
    std::vector<int> out;
    if (std::regex_search(text, m, std::regex(pattern)))
        for (size_t i = 1; i < m.size(); ++i) out.push_back(std::stoi(m[i]));
    return out;
}

class SmallScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1024, 600));
        m_frame = StartProgramOnDesktop();
        ASSERT_NE(m_frame, nullptr);
        m_xid = CommandOutput("xdotool getactivewindow");
        while (!m_xid.empty() && m_xid.back() == '\n') m_xid.pop_back();
        ASSERT_FALSE(m_xid.empty());
    }
    void TearDown() override {
        if (m_frame) m_frame->Destroy();
        PumpFor(50ms);
    }

    // Every shown window inside `top`, `top` included.
    static void Walk(wxWindow* top, const std::function<void(wxWindow*)>& visit) {
        if (!top->IsShown()) return;
        visit(top);
        for (wxWindow* child : top->GetChildren()) Walk(child, visit);
    }

    CMainFrame* m_frame = nullptr;
    std::string m_xid;
    // Customize is shown to be used; anything else the start asks is answered.
    DialogAnswerer m_answer{[](wxDialog* dlg) {
        return static_cast<int>(dynamic_cast<CCustomizeDlg*>(dlg) ? wxID_NONE : wxID_OK);
    }};
};

}  // namespace

TEST_F(SmallScreen, TheWholeWindowAndEveryPaneControlAreOnTheScreen) {
    const wxRect screen(0, 0, 1024, 600);
    // The window manager's frame: the title bar's height above the window.
    const std::vector<int> extents = Numbers(CommandOutput("xprop -id " + m_xid + " _NET_FRAME_EXTENTS"),
                                             R"(= (\d+), (\d+), (\d+), (\d+))");
    ASSERT_EQ(extents.size(), 4u);
    const int titleBar = extents[2];
    EXPECT_GT(titleBar, 0);

    // Maximised, as a first start is: the window below its title bar.
    const std::string geometry = CommandOutput("xwininfo -id " + m_xid);
    const std::vector<int> at = Numbers(geometry, R"(Absolute upper-left X:\s+(-?\d+)\s+Absolute upper-left Y:\s+(-?\d+))");
    const std::vector<int> size = Numbers(geometry, R"(Width: (\d+)\s+Height: (\d+))");
    ASSERT_EQ(at.size(), 2u);
    ASSERT_EQ(size.size(), 2u);
    EXPECT_TRUE(screen.Contains(wxRect(at[0], at[1] - titleBar, size[0], size[1] + titleBar)))
        << at[0] << "," << at[1] << " " << size[0] << "x" << size[1] << " title " << titleBar;

    // Restored, the window may be made as small as it allows: that fits too.
    const std::vector<int> least = Numbers(CommandOutput("xprop -id " + m_xid + " WM_NORMAL_HINTS"),
                                           R"(minimum size: (\d+) by (\d+))");
    ASSERT_EQ(least.size(), 2u);
    EXPECT_LE(least[0], 1024);
    EXPECT_LE(least[1] + titleBar, 600);

    // The details pane keeps its height, and each control of it and of the
    // conversion settings lies on the screen, inside its pane.
    EXPECT_EQ(m_frame->m_fileProperties->GetSize().y, 152);
    for (wxWindow* pane : {static_cast<wxWindow*>(m_frame->m_fileProperties),
                           static_cast<wxWindow*>(m_frame->m_convProperties)}) {
        const wxRect paneRect = pane->GetScreenRect();
        EXPECT_TRUE(screen.Contains(paneRect)) << pane->GetName() << " " << paneRect.y << "+" << paneRect.height;
        Walk(pane, [&](wxWindow* w) {
            if (w->GetParent() != pane && w->GetParent()->GetParent() != pane) return;  // inside a control
            const wxRect r = w->GetScreenRect();
            if (r.IsEmpty()) return;
            EXPECT_TRUE(paneRect.Contains(r))
                << w->GetClassInfo()->GetClassName() << " " << w->GetLabel() << " at " << r.x << "," << r.y
                << " " << r.width << "x" << r.height;
        });
    }
}

// Customize, All Commands: History added with the Add button and Search
// dragged onto the toolbar: both buttons are on the bar within the screen,
// and History opens the History view in the left column.
TEST_F(SmallScreen, HistoryAndSearchAddedThroughCustomizeShowAndWork) {
    wxToolBar* bar = m_frame->GetToolBar();
    const size_t before = bar->GetToolsCount();
    bool shown = false;
    wxTheApp->CallAfter([&] {
        CCustomizeDlg* dlg = nullptr;
        PumpUntil([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if ((dlg = dynamic_cast<CCustomizeDlg*>(w)) && dlg->IsShownOnScreen()) return true;
            return false;
        });
        ASSERT_NE(dlg, nullptr);
        shown = true;
        PumpFor(300ms);
        wxListBox* lists[2] = {nullptr, nullptr};
        int n = 0;
        for (wxWindow* child : dlg->GetChildren())
            if (auto* list = dynamic_cast<wxListBox*>(child); list && n < 2) lists[n++] = list;
        ASSERT_EQ(n, 2);
        wxUIActionSimulator sim;
        const auto key = [&](int k, int times = 1) {
            for (int i = 0; i < times; ++i) {
                sim.Char(k);
                PumpFor(80ms);
            }
        };
        // Categories: File, Edit, View, Tools, Help, All Commands.
        ClickAt(lists[0], wxPoint(30, 10));
        key(WXK_HOME);
        key(WXK_DOWN, 5);
        ASSERT_EQ(lists[0]->GetStringSelection(), "All Commands");
        // The last commands: ... Search, Folders, History, Move To, Copy To,
        // Delete, Undo, Views. History with the Add button:
        ClickAt(lists[1], wxPoint(30, 10));
        key(WXK_END);
        key(WXK_UP, 5);
        ASSERT_EQ(lists[1]->GetStringSelection(), "History");
        ClickAt(dlg->FindWindow(wxID_ADD));
        // Search dragged from its row onto the toolbar.
        const int search = lists[1]->FindString("Search");
        int y = 0;
        while (y < lists[1]->GetClientSize().y && lists[1]->HitTest(wxPoint(30, y)) != search) y += 2;
        ASSERT_EQ(lists[1]->HitTest(wxPoint(30, y + 4)), search);
        sim.MouseMove(lists[1]->ClientToScreen(wxPoint(30, y + 4)));
        PumpFor(100ms);
        sim.MouseDown();
        PumpFor(100ms);
        const wxRect bar = m_frame->GetToolBar()->GetScreenRect();
        sim.MouseMove(bar.GetPosition() + wxPoint(bar.width / 2, bar.height / 2));
        PumpFor(200ms);
        sim.MouseUp();
        PumpFor(300ms);
        ClickAt(dlg->FindWindow(wxID_CLOSE));
    });
    wxCommandEvent customize(wxEVT_MENU, wxids::ToWx(ids::ID_CUSTOMIZE));  // the toolbar's context menu
    m_frame->ProcessWindowEvent(customize);
    ASSERT_TRUE(shown);
    ASSERT_EQ(bar->GetToolsCount(), before + 2);

    const wxRect barRect = bar->GetScreenRect();
    EXPECT_LE(barRect.GetRight(), 1023);
    for (int id : {ids::ID_VIEW_HISTORY, ids::ID_VIEW_SEARCH}) {
        // GTK lays the bar out once the address box has given up its room.
        const int pos = bar->GetToolPos(wxids::ToWx(id));
        ASSERT_GE(pos, 0) << id;
        wxRect tool;
        ASSERT_TRUE(PumpUntil([&] {
            tool = ToolScreenRect(bar, pos);
            return !tool.IsEmpty() && barRect.Contains(tool);
        }, 5s)) << id << " at " << tool.x << "+" << tool.width << " on a bar to " << barRect.GetRight();
    }

    const wxRect history = ToolScreenRect(bar, bar->GetToolPos(wxids::ToWx(ids::ID_VIEW_HISTORY)));
    wxUIActionSimulator sim;
    sim.MouseMove(history.GetPosition() + history.GetSize() / 2);
    PumpFor(100ms);
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] {
        auto* view = dynamic_cast<CHistoryView*>(m_frame->m_wndSplitter->GetWindow1());
        return view && view->IsShownOnScreen();
    }));
}
