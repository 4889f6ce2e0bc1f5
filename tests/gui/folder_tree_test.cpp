// The folder tree that drops down from a pane's Folders button, driven in the
// running program: its item menu, dragging a folder out of it, and closing
// when the pointer leaves it.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <filesystem>

#include "explorer/ui/pt_tree_list.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/process.h"
#include "support/gui_support.h"
#include "support/gui_user.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

class FolderTree : public RunningProgram {
protected:
    // Opens the popup with a click on the left pane's Folders button.
    CPT_TreeList* OpenPopup() {
        CPT_TreeList* tree = g_pLeftView->m_wndFolderTree;
        Click(g_pLeftView->m_btnFolders, wxPoint(8, 8));
        EXPECT_TRUE(PumpUntil([&] { return tree->IsShownOnScreen(); }));
        PumpFor(200ms);
        return tree;
    }
    // The middle of an item's label, in the tree's client coordinates.
    static wxPoint LabelOf(CPT_TreeList* tree, const wxTreeItemId& item) {
        tree->EnsureVisible(item);
        PumpFor(100ms);
        wxRect r;
        EXPECT_TRUE(tree->GetBoundingRect(item, r, true));
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    }
    static std::string Folder() { return g_pLeftView->GetCurrentFolder().utf8_string(); }
    // A gesture that opens a nested loop of the program (a menu, a drag)
    // cannot be finished from this thread: xdotool gives it, as a user would,
    // while the program runs.
    static ChildProcess Xdotool(const std::vector<std::string>& args) {
        return SpawnProcess(FindSystemTool("xdotool"), args);
    }
    static std::string Num(int v) { return std::to_string(v); }
};

// A right click gives the item's menu and leaves the pane where it was;
// Copy there puts that folder on the clipboard.
TEST_F(FolderTree, RightClickGivesTheItemMenuAndKeepsThePanesFolder) {
    const std::string xclip = FindSystemTool("xclip");
    if (xclip.empty() || FindSystemTool("xdotool").empty()) GTEST_SKIP() << "xclip or xdotool is not installed";
    TempDir dir, other, work;
    dir.write("a.mp4", "a");
    Show(g_pLeftView, dir, 1);
    Show(g_pRightView, other, 0);
    CPT_TreeList* tree = OpenPopup();
    const wxTreeItemId parent = tree->GetItemParent(tree->GetSelection());
    ASSERT_TRUE(parent.IsOk());

    const wxPoint at = tree->ClientToScreen(LabelOf(tree, parent));
    // Right click, then Open, Cut, Copy in the menu, and Enter.
    ChildProcess user = Xdotool({"mousemove", Num(at.x), Num(at.y), "sleep", "0.3", "click", "3", "sleep", "0.8",
                                 "key", "Down", "Down", "Down", "sleep", "0.3", "key", "Return"});
    ASSERT_TRUE(PumpUntil([&] { return user.HasEnded(); }, 10s));
    PumpFor(500ms);
    EXPECT_EQ(Folder(), dir.path().string());
    EXPECT_EQ(g_pLeftView->m_wndList->GetItemCount(), 1);

    SpawnOptions o;
    o.stdoutTo = OutputTo::File;
    o.stdoutFile = work.file("out");
    ChildProcess read =
        SpawnProcess(xclip, {"-selection", "clipboard", "-t", "x-special/gnome-copied-files", "-o"}, o);
    PumpUntil([&] { return read.HasEnded(); }, 5s);
    EXPECT_EQ(ReadFile(work.file("out")), "copy\nfile://" + dir.path().parent_path().string());
    EXPECT_TRUE(Asked().empty());
}

// A folder dragged out of the tree onto the other pane's list moves there,
// after the same question as a drag from a list.
TEST_F(FolderTree, DraggingAFolderOutMovesItLikeARow) {
    if (FindSystemTool("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    TempDir dir, other;
    dir.write("sub/inner.mp4", "inner");
    Show(g_pLeftView, dir, 1);
    Show(g_pRightView, other, 0);
    CPT_TreeList* tree = OpenPopup();
    Type(WXK_RIGHT);  // expands the selected folder
    wxTreeItemIdValue cookie;
    const wxTreeItemId sub = tree->GetFirstChild(tree->GetSelection(), cookie);
    ASSERT_TRUE(sub.IsOk());
    ASSERT_EQ(tree->GetItemText(sub), "sub");

    m_reply = wxID_OK;
    const wxPoint from = tree->ClientToScreen(LabelOf(tree, sub));
    const wxPoint to = g_pRightView->m_wndList->GetItemArea()->GetScreenRect().GetPosition() + wxPoint(80, 80);
    std::vector<std::string> drag = {"mousemove", Num(from.x), Num(from.y), "sleep", "0.3", "mousedown", "1"};
    for (int step = 1; step <= 12; ++step) {
        const wxPoint p = from + (to - from) * step / 12;
        for (const std::string& a : {std::string("sleep"), std::string("0.08"), std::string("mousemove"), Num(p.x), Num(p.y)})
            drag.push_back(a);
    }
    for (const char* a : {"sleep", "0.4", "mouseup", "1"}) drag.push_back(a);
    ChildProcess user = Xdotool(drag);
    ASSERT_TRUE(PumpUntil([&] { return user.HasEnded(); }, 15s));
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(other.file("sub/inner.mp4")); }, 10s));
    EXPECT_FALSE(fs::exists(dir.file("sub")));
    EXPECT_EQ(Asked().size(), 1u);  // the move question, answered OK
}

// The popup closes when the pointer moves away from it, also when the
// pointer never crossed it (it opened under the Folders button).
TEST_F(FolderTree, PopupClosesWhenThePointerMovesAway) {
    TempDir dir, other;
    Show(g_pLeftView, dir, 0);
    Show(g_pRightView, other, 0);
    CPT_TreeList* tree = OpenPopup();
    wxUIActionSimulator sim;
    const wxRect popup = tree->GetScreenRect();
    sim.MouseMove(popup.GetRight() + 150, popup.GetBottom() - 20);
    EXPECT_TRUE(PumpUntil([&] { return !tree->IsShown(); }, 1s));

    // Moving inside it, or into the 20 pixels above it, keeps it open.
    tree = OpenPopup();
    sim.MouseMove(tree->GetScreenRect().GetPosition() + wxPoint(60, 60));
    PumpFor(300ms);
    sim.MouseMove(tree->GetScreenRect().GetPosition() + wxPoint(60, -10));
    PumpFor(300ms);
    EXPECT_TRUE(tree->IsShown());
    EXPECT_EQ(Folder(), dir.path().string());
}

// The folders under the tree's item, as the tree lists them.
std::vector<std::string> ChildTexts(CPT_TreeList* tree, const wxTreeItemId& item) {
    std::vector<std::string> texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie))
        texts.push_back(tree->GetItemText(c).utf8_string());
    return texts;
}

// A folder beside a file archive of its own name is left out of the tree;
// a folder made while the tree's branch is open, and opened from the list,
// takes its place in name order.
TEST_F(FolderTree, FoldersStayInNameOrderAndTheTwinOfAnArchiveIsLeftOut) {
    TempDir dir;
    for (const char* folder : {"Gamma", "Alpha", "Clips", "Album", "Album.zip", "Alpha/inner"})
        fs::create_directories(dir.path() / folder);
    dir.write("Clips.zip", "PK");
    Show(g_pLeftView, dir, 6);
    CPT_TreeList* tree = g_pLeftView->m_wndFolderTree;
    const wxTreeItemId top = tree->GetSelection();
    ASSERT_EQ(tree->GetSelectedFolderPath(), dir.path().string());
    EXPECT_EQ(ChildTexts(tree, top), (std::vector<std::string>{"Album", "Album.zip", "Alpha", "Gamma"}));

    // In Alpha, while another program makes Beta beside it; back up, and
    // Beta opened from the list.
    ASSERT_TRUE(g_pLeftView->SelectPath(wxString::FromUTF8(dir.file("Alpha"))));
    ASSERT_TRUE(PumpUntil([] { return g_pLeftView->m_wndList->GetItemCount() == 1; }));
    fs::create_directories(dir.path() / "Beta");
    Show(g_pLeftView, dir, 7);
    CShellListCtrl* list = g_pLeftView->m_wndList;
    int beta = -1;
    for (int r = 0; r < list->GetItemCount(); ++r)
        if (list->Rows()[r].item.name == "Beta") beta = r;
    ASSERT_GE(beta, 0);
    ClickRow(list, beta, false, true);
    ASSERT_TRUE(PumpUntil([&] { return Folder() == dir.file("Beta"); }));
    EXPECT_EQ(ChildTexts(tree, top), (std::vector<std::string>{"Album", "Album.zip", "Alpha", "Beta", "Gamma"}));
}

}  // namespace
