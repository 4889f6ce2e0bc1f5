// Clicks and keys given to the file lists of the running program's two panes:
// which list Ctrl+A selects, when a click starts a rename, and what Del does
// in the rename editor and in the list.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>

#include "app/ui/main_frame.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/process.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_user.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

class PaneKeys : public RunningProgram {
protected:
    PaneKeys() { m_fileMode = false; }

    static int SelectedCount(CShellListCtrl* list) { return list->GetSelectedItemCount(); }

    // The double-click time; a click later than it after the one before is
    // a single click of its own.
    static std::chrono::milliseconds DoubleClickTime() {
        const int ms = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
        return std::chrono::milliseconds(ms > 0 ? ms : 500);
    }
};

TEST_F(PaneKeys, CtrlASelectsAllRowsOfTheListLastClicked) {
    TempDir leftDir, rightDir;
    for (const char* name : {"a.mp4", "b.mp4", "c.mkv"}) leftDir.write(name, "x");
    for (const char* name : {"d.mp4", "e.mp4", "f.mkv", "g.avi"}) rightDir.write(name, "x");
    Show(g_pLeftView, leftDir, 3);
    Show(g_pRightView, rightDir, 4);
    CShellListCtrl* left = g_pLeftView->m_wndList;
    CShellListCtrl* right = g_pRightView->m_wndList;

    ClickRow(right, 1);
    ASSERT_EQ(SelectedCount(right), 1);
    Type('A', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return SelectedCount(right) == 4; }));
    EXPECT_EQ(SelectedCount(left), 0);

    ClickRow(left, 0);
    ASSERT_EQ(SelectedCount(left), 1);
    Type('A', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return SelectedCount(left) == 3; }));
    EXPECT_TRUE(Asked().empty());
}

TEST_F(PaneKeys, ASlowSecondClickOnTheSelectedRowRenamesAndTheFirstDoesNot) {
    TempDir dir, other;
    dir.write("clip.mp4", "x");
    dir.write("zz.mp4", "x");
    Show(g_pLeftView, dir, 2);
    Show(g_pRightView, other, 0);
    CShellListCtrl* list = g_pLeftView->m_wndList;
    ASSERT_EQ(list->GetItemText(0), "clip.mp4");

    // The click that selects the row starts no rename, however long one waits.
    ClickRow(list, 0);
    ASSERT_EQ(list->GetItemState(0, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
    PumpFor(DoubleClickTime() * 3);
    EXPECT_EQ(list->GetEditControl(), nullptr);

    // A second click on it, well after the first, starts the rename of the
    // full name.
    ClickRow(list, 0);
    ASSERT_TRUE(PumpUntil([&] { return list->GetEditControl() != nullptr; }, 20s));
    EXPECT_EQ(list->GetEditControl()->GetValue(), "clip.mp4");
    list->EndEditLabel(true);
    ASSERT_TRUE(PumpUntil([&] { return list->GetEditControl() == nullptr; }));

    // A click on one row of several selected ones narrows the selection to
    // it: the selection changed, so no rename starts.
    Type('A', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return SelectedCount(list) == 2; }));
    PumpFor(DoubleClickTime() * 2);
    ClickRow(list, 0);
    ASSERT_TRUE(PumpUntil([&] { return SelectedCount(list) == 1; }));
    PumpFor(DoubleClickTime() * 3);
    EXPECT_EQ(list->GetEditControl(), nullptr);
    EXPECT_TRUE(fs::exists(dir.file("clip.mp4")));
    EXPECT_TRUE(Asked().empty());
}

// A key right after a slow second click is for the row: the rename that
// the click would start waits longer than a double click, and the key ends
// it before it begins.
TEST_F(PaneKeys, AKeyRightAfterASlowSecondClickActsOnTheRowAndRenamesNothing) {
    if (FindSystemTool("xclip").empty()) GTEST_SKIP() << "xclip is not installed";
    TempDir dir, other;
    dir.write("inner/in.mp4", "x");
    dir.write("clip.mp4", "x");
    Show(g_pRightView, other, 0);
    CShellListCtrl* list = g_pLeftView->m_wndList;
    const struct {
        const char* name;
        int row;  // 0: the folder "inner", 1: "clip.mp4"
        int key, modifiers;
    } cases[] = {{"Ctrl+C", 1, 'C', wxMOD_CONTROL}, {"Ctrl+X", 1, 'X', wxMOD_CONTROL}, {"Return", 0, WXK_RETURN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(g_pLeftView, dir, 2);
        ClickRow(list, 1 - c.row);  // the row is not selected before
        PumpFor(DoubleClickTime() * 2);
        ClickRow(list, c.row);
        PumpFor(DoubleClickTime() * 3);
        ClickRow(list, c.row);  // slow: a rename would follow
        Type(c.key, c.modifiers);
        PumpFor(DoubleClickTime() * 3);
        EXPECT_EQ(list->GetEditControl(), nullptr);
        if (c.row == 1) {
            EXPECT_EQ(ClipboardUris(), "file://" + dir.file("clip.mp4"));
        } else {
            EXPECT_EQ(g_pLeftView->GetCurrentFolder(), wxString::FromUTF8(dir.file("inner")));
        }
    }
    EXPECT_TRUE(fs::exists(dir.file("clip.mp4")));
    EXPECT_TRUE(fs::exists(dir.file("inner")));
    EXPECT_TRUE(Asked().empty());

    // Without a key the rename begins, but not before a double click's time
    // and a quarter more has passed.
    Show(g_pLeftView, dir, 2);
    ClickRow(list, 1);
    PumpFor(DoubleClickTime() * 3);
    const auto clicked = std::chrono::steady_clock::now();
    ClickRow(list, 1);
    ASSERT_TRUE(PumpUntil([&] { return list->GetEditControl() != nullptr; }, 20s));
    EXPECT_GE(std::chrono::steady_clock::now() - clicked, DoubleClickTime() * 5 / 4);
    Type(WXK_ESCAPE);
}

TEST_F(PaneKeys, DelEditsTheNameInTheRenameEditorAndAsksBeforeDeletingInTheList) {
    TempDir dir, other;
    dir.write("keep.mp4", "x");
    Show(g_pLeftView, dir, 1);
    Show(g_pRightView, other, 0);
    CShellListCtrl* list = g_pLeftView->m_wndList;
    ClickRow(list, 0);
    ASSERT_EQ(SelectedCount(list), 1);

    // F2 opens the editor; Del there removes a letter and asks nothing.
    Type(WXK_F2);
    ASSERT_TRUE(PumpUntil([&] { return list->GetEditControl() != nullptr; }, 20s));
    wxTextCtrl* edit = list->GetEditControl();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; }));
    edit->SetInsertionPoint(0);
    Type(WXK_DELETE);
    EXPECT_EQ(edit->GetValue(), "eep.mp4");
    EXPECT_TRUE(Asked().empty());
    Type(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return list->GetEditControl() == nullptr; }));
    EXPECT_TRUE(fs::exists(dir.file("keep.mp4")));
    EXPECT_FALSE(fs::exists(dir.file("eep.mp4")));

    // Del in the list asks once; Cancel keeps the file and its row.
    list->GetItemArea()->SetFocus();
    // The toolkit reports the focused rows' window as the list itself.
    ASSERT_TRUE(PumpUntil([&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus == list || focus == list->GetItemArea();
    }));
    ASSERT_EQ(SelectedCount(list), 1);
    Type(WXK_DELETE);
    ASSERT_TRUE(PumpUntil([&] { return !Asked().empty(); }));
    PumpFor(300ms);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"Are you sure you want to move \"keep.mp4\" to the Trash?"}));
    EXPECT_TRUE(fs::exists(dir.file("keep.mp4")));
    EXPECT_EQ(list->GetItemCount(), 1);
}

}  // namespace
