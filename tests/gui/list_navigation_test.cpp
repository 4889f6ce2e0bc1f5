// Going from folder to folder in the running program's file lists: every way
// of opening a folder shows it from its first row with nothing selected, so
// the row a click takes is the row drawn under the pointer, while going up
// selects the folder just left; the keys go on working after either;
// Backspace and Alt+Up go to the parent folder; the typed prefix takes every
// printable character; the Internet row opens the browser.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/ui/main_frame.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "support/gui_support.h"
#include "support/gui_user.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string Numbered(const char* stem, int i, const char* extension) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%04d%s", stem, i, extension);
    return name;
}

void Fill(const TempDir& root, const std::string& folder, const char* stem, const char* extension, int count) {
    for (int i = 1; i <= count; ++i) root.write(folder + "/" + Numbered(stem, i, extension), "");
}

std::vector<std::string> SelectedNames(CShellListCtrl* list) {
    std::vector<std::string> out;
    for (int r : list->GetSelectedRows()) out.push_back(list->GetItemText(r).utf8_string());
    return out;
}

class ListNavigation : public RunningProgram {
protected:

    CvsLeftView* Pane() const { return g_pLeftView; }
    CShellListCtrl* List() const { return g_pLeftView->m_wndList; }

    // Shows a folder of the root in the pane.
    void Open(const std::string& folder, int rows) {
        ASSERT_TRUE(Pane()->SelectPath(wxString::FromUTF8(m_root.file(folder))));
        ASSERT_TRUE(PumpUntil([&] { return List()->GetItemCount() == rows; }, 20s));
        ASSERT_TRUE(PumpUntil([&] { return List()->GetItemArea()->GetSize().y > 100; }, 20s));
    }

    // Three notches of the wheel down over the list.
    void ScrollDown() {
        wxWindow* rows = List()->GetItemArea();
        wxUIActionSimulator().MouseMove(rows->ClientToScreen(wxPoint(60, rows->GetSize().y / 2)));
        PumpFor(100ms);
        ASSERT_EQ(system("xdotool click --repeat 3 --delay 50 5"), 0);
        ASSERT_TRUE(PumpUntil([&] { return List()->GetTopItem() > 0; }, 5s));
        PumpFor(200ms);
    }

    // The pane shows the folder (its path in the box, its rows in the list).
    bool Shows(const std::string& folder, int rows) {
        return PumpUntil([&] {
            return Pane()->GetCurrentFolder() == wxString::FromUTF8(m_root.file(folder)) &&
                   List()->GetItemCount() == rows;
        }, 20s);
    }

    // A click on the row drawn at the top of the list, then Delete: the
    // question names the file that the click selected.
    std::string DeleteTopRow() {
        Click(List()->GetItemArea(), wxPoint(40, 8));
        const size_t asked = Asked().size();
        Type(WXK_DELETE);
        PumpUntil([&] { return Asked().size() > asked; }, 5s);
        return Asked().size() > asked ? Asked().back() : std::string();
    }

    void OpenTheInternetRow(bool enter);

    TempDir m_root;
};

std::string TrashQuestion(const std::string& name) {
    return "Are you sure you want to move \"" + name + "\" to the Trash?";
}

TEST_F(ListNavigation, EveryWayOfOpeningAFolderStartsAtItsFirstRow) {
    // big: 300 clips; long: the folder "a_sub" (300 files) and 300 files;
    // dirs: 300 empty folders, the one double-clicked is filled.
    Fill(m_root, "big", "clip", ".mp4", 300);
    Fill(m_root, "long", "file", ".mkv", 300);
    Fill(m_root, "long/a_sub", "part", ".mkv", 300);
    for (int i = 1; i <= 300; ++i) fs::create_directories(m_root.file("dirs/" + Numbered("dir", i, "")));
    Open("big", 300);  // the path box now lists it

    struct Way {
        const char* name;
        const char* from;  // shown and scrolled first
        int fromRows;
        std::function<void()> open;
        const char* to;
        int toRows;
        const char* first;  // the first row of `to`
        const char* selected = nullptr;  // the folder just left, when going up
    };
    wxComboBox* box = Pane()->m_wndPathCombo;
    std::string doubleClicked;
    const Way ways[] = {
        {"path box", "long", 301,
         [&] {
             Click(box, wxPoint(40, box->GetSize().y / 2));
             Type('A', wxMOD_CONTROL);
             wxUIActionSimulator().Text(m_root.file("big").c_str());
             Type(WXK_RETURN);
         },
         "big", 300, "clip_0001.mp4"},
        {"its drop-down", "long", 301,
         [&] {
             // The entries are the folders shown, the newest first: "long",
             // then "big".
             ASSERT_EQ(box->GetString(1), wxString::FromUTF8(m_root.file("big")));
             Click(box, wxPoint(box->GetSize().x - 12, box->GetSize().y / 2));
             PumpFor(300ms);
             Type(WXK_DOWN);
             Type(WXK_RETURN);
         },
         "big", 300, "clip_0001.mp4"},
        {"the folder tree", "long", 301,
         [&] {
             CPT_TreeList* tree = Pane()->m_wndFolderTree;
             Click(Pane()->m_btnFolders, wxPoint(8, 8));
             ASSERT_TRUE(PumpUntil([&] { return tree->IsShownOnScreen(); }));
             const wxTreeItemId parent = tree->GetItemParent(tree->GetSelection());
             wxTreeItemIdValue cookie;
             wxTreeItemId big;
             for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk(); c = tree->GetNextChild(parent, cookie))
                 if (tree->GetItemText(c) == "big") big = c;
             ASSERT_TRUE(big.IsOk());
             wxRect at;
             ASSERT_TRUE(tree->GetBoundingRect(big, at, true));
             Click(tree, at.GetLeftTop() + wxPoint(8, at.height / 2));
             // The tree stays open over the list until the pointer leaves it.
             wxUIActionSimulator().MouseMove(m_frame->GetScreenRect().GetBottomRight() - wxPoint(40, 40));
             ASSERT_TRUE(PumpUntil([&] { return !tree->IsShown(); }));
         },
         "big", 300, "clip_0001.mp4"},
        {"Up", "long/a_sub", 300, [&] { Click(Pane()->m_btnUp, wxPoint(16, 16)); }, "long", 301, "a_sub", "a_sub"},
        {"Backspace", "long/a_sub", 300,
         [&] {
             ClickRow(List(), List()->GetTopItem() + 2);
             Type(WXK_BACK);
         },
         "long", 301, "a_sub", "a_sub"},
        {"Alt+Up", "long/a_sub", 300,
         [&] {
             ClickRow(List(), List()->GetTopItem() + 2);
             Type(WXK_UP, wxMOD_ALT);
         },
         "long", 301, "a_sub", "a_sub"},
        {"a double click", "dirs", 300,
         [&] {
             // The folder drawn at the pointer gets the clips.
             const long row = List()->GetTopItem() + 2;
             doubleClicked = "dirs/" + List()->GetItemText(row).utf8_string();
             Fill(m_root, doubleClicked, "clip", ".mp4", 300);
             ClickRow(List(), static_cast<int>(row), false, true);
         },
         nullptr, 300, "clip_0001.mp4"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Open(way.from, way.fromRows);
        ScrollDown();
        way.open();
        const std::string to = way.to ? way.to : doubleClicked;
        ASSERT_TRUE(Shows(to, way.toRows)) << Pane()->GetCurrentFolder();
        PumpFor(300ms);
        EXPECT_EQ(List()->GetTopItem(), 0);
        if (way.selected) EXPECT_EQ(SelectedNames(List()), std::vector<std::string>{way.selected});
        else EXPECT_TRUE(SelectedNames(List()).empty());
        EXPECT_EQ(DeleteTopRow(), TrashQuestion(way.first));
        EXPECT_EQ(SelectedNames(List()), std::vector<std::string>{way.first});
    }
    EXPECT_TRUE(fs::exists(m_root.file("big/clip_0001.mp4")));
    EXPECT_TRUE(fs::exists(m_root.file("long/a_sub")));
}

// Return into a folder, Backspace or Alt+Up out of one, in every view: the
// keys then move the selection from where the user is, and Ctrl+C copies
// what they selected.
TEST_F(ListNavigation, AfterAFolderChangeByKeyTheArrowsSelectAndCtrlCCopiesInEveryView) {
    if (FindSystemTool("xclip").empty()) GTEST_SKIP() << "xclip is not installed";
    // top: the folders "inner" and "zone", then a clip; "zone" is the last
    // folder, so that going up from it leaves it selected below another row.
    Fill(m_root, "top/inner", "x", ".mp4", 2);
    Fill(m_root, "top/zone", "z", ".mp4", 2);
    Fill(m_root, "top", "y", ".mp4", 1);
    const struct {
        const char* name;
        CShellListCtrl::View view;
        int next;  // the key to the next item: the icon views lay the items side by side
    } views[] = {{"Details", CShellListCtrl::Details, WXK_DOWN},
                 {"Large Icons", CShellListCtrl::LargeIcons, WXK_RIGHT},
                 {"Small Icons", CShellListCtrl::SmallIcons, WXK_RIGHT},
                 {"List", CShellListCtrl::ListView, WXK_DOWN}};
    struct Way {
        const char* name;
        const char* from;
        int fromRows;
        int clicked;  // the row clicked before the key
        int key, modifiers;
        const char* to;
        int toRows;
        const char* selected;  // right after the key; nullptr: nothing
        int then;  // the key after it; 0: the view's key to the next item
    };
    const Way ways[] = {
        {"Return, Down", "top", 3, 0, WXK_RETURN, 0, "top/inner", 2, nullptr, WXK_DOWN},
        {"Return, Space", "top", 3, 0, WXK_RETURN, 0, "top/inner", 2, nullptr, WXK_SPACE},
        {"Backspace", "top/zone", 2, 1, WXK_BACK, 0, "top", 3, "zone", 0},
        {"Alt+Up", "top/zone", 2, 1, WXK_UP, wxMOD_ALT, "top", 3, "zone", 0},
    };
    for (const auto& v : views) {
        // The pane's Views button, until the list shows the view.
        for (int i = 0; i < 4 && List()->GetView() != v.view; ++i) Click(Pane()->m_btnViews, wxPoint(16, 16));
        ASSERT_EQ(List()->GetView(), v.view);
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(v.name) + ", " + way.name);
            Open(way.from, way.fromRows);
            PumpFor(300ms);
            ClickRow(List(), way.clicked);
            Type(way.key, way.modifiers);
            ASSERT_TRUE(Shows(way.to, way.toRows)) << Pane()->GetCurrentFolder();
            PumpFor(300ms);
            if (way.selected) EXPECT_EQ(SelectedNames(List()), std::vector<std::string>{way.selected});
            else EXPECT_TRUE(SelectedNames(List()).empty());
            // Into a folder, Down or Space takes its first row; out of one,
            // the next key takes the row after the folder left.
            Type(way.then ? way.then : v.next);
            const std::string next = way.selected ? Numbered("y", 1, ".mp4") : Numbered("x", 1, ".mp4");
            EXPECT_EQ(SelectedNames(List()), std::vector<std::string>{next});
            Type('C', wxMOD_CONTROL);
            const std::string folder = m_root.file(way.selected ? "top" : "top/inner");
            EXPECT_EQ(ClipboardUris(), "file://" + folder + "/" + next);
            EXPECT_EQ(List()->GetEditControl(), nullptr);
        }
    }
}

TEST_F(ListNavigation, BackspaceAndAltUpStopAtTheTopAndKeepTheKeyboardInTheList) {
    Fill(m_root, "one/two", "clip", ".mp4", 3);
    Open("one/two", 3);
    ClickRow(List(), 0);
    Type(WXK_BACK);
    ASSERT_TRUE(Shows("one", 1));
    // The keys keep working from the list they left the keyboard in.
    const wxWindow* focus = wxWindow::FindFocus();
    EXPECT_TRUE(focus == List() || focus == List()->GetItemArea());
    Type(WXK_UP, wxMOD_ALT);
    EXPECT_TRUE(PumpUntil([&] { return Pane()->GetCurrentFolder() == wxString::FromUTF8(m_root.path().string()); }));
    // In the rename editor Backspace edits the name.
    Open("one", 1);
    ClickRow(List(), 0);
    Type(WXK_F2);
    ASSERT_TRUE(PumpUntil([&] { return List()->GetEditControl() != nullptr; }));
    List()->GetEditControl()->SetInsertionPointEnd();
    Type(WXK_BACK);
    EXPECT_EQ(List()->GetEditControl()->GetValue(), "tw");
    EXPECT_TRUE(Shows("one", 1));
    Type(WXK_ESCAPE);
}

TEST_F(ListNavigation, TypedLettersSelectTheFirstNameThatStartsWithThemDotsAndBlanksIncluded) {
    for (const char* name : {"clip (2).mp4", "clip.mov", "clip.mp4", "other.avi"}) m_root.write(std::string("t/") + name, "");
    Open("t", 4);
    ClickRow(List(), 3);
    ASSERT_EQ(SelectedNames(List()), std::vector<std::string>{"other.avi"});
    struct Case {
        const char* typed;
        const char* selected;
    } cases[] = {{"clip.mo", "clip.mov"}, {"clip (", "clip (2).mp4"}, {"CLIP.MP", "clip.mp4"}, {"o", "other.avi"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        PumpFor(1200ms);  // a pause starts a new prefix
        wxUIActionSimulator().Text(c.typed);
        PumpFor(200ms);
        EXPECT_EQ(SelectedNames(List()), std::vector<std::string>{c.selected});
    }
}

// The Desktop lists places, not files: New Folder and Ctrl+V there act in the
// desktop folder, which the pane then shows.
TEST_F(ListNavigation, NewFolderAndPasteOnTheDesktopGoIntoTheDesktopFolder) {
    if (FindSystemTool("xclip").empty()) GTEST_SKIP() << "xclip is not installed";
    std::string desktop = GetDesktopFolder();
    while (desktop.size() > 1 && desktop.back() == '/') desktop.pop_back();
    ASSERT_TRUE(fs::is_directory(desktop));
    m_root.write("src/v.mp4", "v");
    Show(g_pRightView, m_root, 1);
    ASSERT_TRUE(g_pRightView->SelectPath(wxString::FromUTF8(m_root.file("src"))));
    ASSERT_TRUE(PumpUntil([&] { return g_pRightView->m_wndList->GetItemCount() == 1; }));
    ClickRow(g_pRightView->m_wndList, 0);
    Type('C', wxMOD_CONTROL);
    ASSERT_EQ(ClipboardUris(), "file://" + m_root.file("src/v.mp4"));

    const auto showDesktop = [&] {
        ASSERT_TRUE(Pane()->SelectPath("Desktop"));
        ASSERT_TRUE(PumpUntil([&] { return List()->GetItemCount() > 0 && !List()->GetFolderPath(); }));
        // The list's empty space below the places.
        wxWindow* area = List()->GetItemArea();
        Click(area, wxPoint(area->GetSize().x / 2, area->GetSize().y - 20));
    };
    showDesktop();
    Type('V', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return fs::exists(desktop + "/v.mp4"); }));
    EXPECT_TRUE(PumpUntil([&] { return Pane()->GetCurrentFolder() == wxString::FromUTF8(desktop); }));
    EXPECT_EQ(SelectedNames(List()), std::vector<std::string>{"v.mp4"});

    showDesktop();
    Click(Pane()->m_btnNewFolder, wxPoint(16, 16));
    EXPECT_TRUE(PumpUntil([&] { return fs::is_directory(desktop + "/New folder"); }));
    EXPECT_TRUE(PumpUntil([&] { return Pane()->GetCurrentFolder() == wxString::FromUTF8(desktop); }));
    ASSERT_TRUE(PumpUntil([&] { return List()->GetEditControl() != nullptr; }));
    EXPECT_EQ(List()->GetEditControl()->GetValue(), "New folder");
    Type(WXK_ESCAPE);
    EXPECT_TRUE(Asked().empty());
}

// Enter or a double click on the Desktop list's "Internet" row: the tree
// selects that item, which shows the browser in place of the right pane.
void ListNavigation::OpenTheInternetRow(bool enter) {
    ASSERT_TRUE(Pane()->SelectPath("Desktop"));
    CShellListCtrl* list = List();
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() > 0; }));
    const long row = list->FindItem(-1, "Internet");
    ASSERT_GE(row, 0);
    if (enter) {
        ClickRow(list, static_cast<int>(row));
        Type(WXK_RETURN);
    } else {
        ClickRow(list, static_cast<int>(row), false, true);
    }
    EXPECT_TRUE(PumpUntil([&] { return m_frame->m_pInternetView && m_frame->m_pInternetView->IsShownOnScreen(); }));
    EXPECT_FALSE(g_pRightView->IsShownOnScreen());
    EXPECT_EQ(Pane()->GetCurrentFolder(), "Internet");
}

TEST_F(ListNavigation, EnterOnTheInternetRowShowsTheBrowser) { OpenTheInternetRow(true); }

TEST_F(ListNavigation, ADoubleClickOnTheInternetRowShowsTheBrowser) { OpenTheInternetRow(false); }

}  // namespace
