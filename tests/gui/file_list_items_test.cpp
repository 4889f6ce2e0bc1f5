// The running program's file lists act on the item the user chose: the row
// under the pointer for the context menu, the item a rename began on, the
// selection that follows its items through a refresh (and goes with a change
// of folder), and a details pane that shows one item's facts only.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>

#include "app/settings.h"
#include "app/ui/main_frame.h"
#include "explorer/ui/file_prop_dlg.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_screen.h"
#include "support/gui_user.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

class FileListItems : public RunningProgram {
protected:
    FileListItems() {
        m_fileMode = false;
        m_reply = wxID_YES;  // Yes to the Trash question; OK to a message
    }

    // Shows `dir` in the left pane (the right one shows an empty folder) and
    // waits until the list holds `rows` rows on its final size.
    CShellListCtrl* Show(const fs::path& dir, int rows) {
        EXPECT_TRUE(g_pLeftView->SelectPath(wxString::FromUTF8(dir.string())));
        CShellListCtrl* list = g_pLeftView->m_wndList;
        EXPECT_TRUE(PumpUntil([&] { return list->GetItemCount() == rows; }, 20s)) << list->GetItemCount() << " " << list->GetFolderPath().value_or("?") << " " << dir.string();
        EXPECT_TRUE(g_pRightView->SelectPath(wxString::FromUTF8(m_empty.path().string())));
        EXPECT_TRUE(PumpUntil([&] { return g_pRightView->m_wndList->GetItemCount() == 0; }, 20s));
        EXPECT_TRUE(PumpUntil([&] { return list->GetItemArea()->GetSize().y > 100; }, 20s));
        return list;
    }

    // The screen point on the name of a row, as the user sees it.
    static wxPoint RowPoint(CShellListCtrl* list, int row) {
        wxRect rect;  // in the list's client coordinates, below its header
        EXPECT_TRUE(list->GetItemRect(row, rect));
        return list->ClientToScreen(wxPoint(rect.x + 30, rect.y + rect.height / 2));
    }

    // A right click at `at` on `list`; once the menu is on screen, the keys
    // `keys` (xdotool key names) choose in it.
    static void ContextMenu(CShellListCtrl* list, const wxPoint& at, const std::string& keys) {
        struct Chooser {
            std::string keys;
            wxTimer timer;
            void OnOpen(wxMenuEvent& e) {
                e.Skip();
                if (e.GetMenu() && !e.GetMenu()->GetParent()) timer.StartOnce(300);
            }
            void OnTimer(wxTimerEvent&) {
                // Runs inside the menu's own loop; the keys reach the open menu.
                EXPECT_EQ(system(("xdotool key --delay 80 " + keys).c_str()), 0);
            }
        } chooser{keys, {}};
        chooser.timer.Bind(wxEVT_TIMER, &Chooser::OnTimer, &chooser);
        list->Bind(wxEVT_MENU_OPEN, &Chooser::OnOpen, &chooser);
        Click(list, list->ScreenToClient(at), true);
        PumpFor(600ms);
        list->Unbind(wxEVT_MENU_OPEN, &Chooser::OnOpen, &chooser);
    }

    static std::vector<std::string> Selected(CShellListCtrl* list) {
        std::vector<std::string> names;
        for (int r : list->GetSelectedRows()) names.push_back(list->GetItemText(r).utf8_string());
        return names;
    }

    TempDir m_empty;
};

TEST_F(FileListItems, ContextMenuDeleteTrashesTheRowUnderThePointer) {
    TempDir dir;
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4", "d.mp4", "e.mp4"}) dir.write(name, name);
    CShellListCtrl* list = Show(dir.path(), 5);
    // The first, a middle and the last row, each right-clicked in turn; in
    // the item menu Delete is the third entry from the bottom.
    struct Case {
        int row;
        const char* trashed;
        int rowsLeft;
    } cases[] = {{0, "a.mp4", 4}, {1, "c.mp4", 3}, {2, "e.mp4", 2}};
    for (const auto& c : cases) {
        ASSERT_EQ(list->GetItemText(c.row), c.trashed);
        ContextMenu(list, RowPoint(list, c.row), "Up Up Up Return");
        ASSERT_TRUE(PumpUntil([&] { return !fs::exists(dir.file(c.trashed)); }, 10s))
            << c.trashed << " " << (Asked().empty() ? "" : Asked().back());
        ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == c.rowsLeft; }, 10s));
        EXPECT_EQ(Asked().back(), std::string("Are you sure you want to move \"") + c.trashed + "\" to the Trash?");
    }
    EXPECT_TRUE(fs::exists(dir.file("b.mp4")));
    EXPECT_TRUE(fs::exists(dir.file("d.mp4")));
    EXPECT_EQ(Asked().size(), 3u);
}

TEST_F(FileListItems, RenameActsOnTheItemItBeganOnWhateverArrivesMeanwhile) {
    TempDir dir;
    dir.write("b.mp4", "B");
    dir.write("c.mp4", "C");
    CShellListCtrl* list = Show(dir.path(), 2);
    ClickRow(list, 0);
    ASSERT_EQ(Selected(list), (std::vector<std::string>{"b.mp4"}));

    // F2 on b.mp4; a.mp4 arrives from outside and takes its row.
    Type(WXK_F2);
    ASSERT_TRUE(PumpUntil([&] { return list->GetEditControl() != nullptr; }, 10s));
    dir.write("a.mp4", "A");
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 3; }, 10s));
    ASSERT_NE(list->GetEditControl(), nullptr);
    wxTextCtrl* edit = list->GetEditControl();
    // The editor moved with b.mp4 to its new row.
    EXPECT_EQ(Selected(list), (std::vector<std::string>{"b.mp4"}));
    const wxRect editOnScreen = edit->GetScreenRect();
    const wxPoint rowMiddle = RowPoint(list, 1);
    EXPECT_TRUE(editOnScreen.GetTop() <= rowMiddle.y && rowMiddle.y <= editOnScreen.GetBottom())
        << editOnScreen.GetTop() << ".." << editOnScreen.GetBottom() << " vs " << rowMiddle.y;
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; }));
    edit->SelectAll();
    wxUIActionSimulator().Text("new.mp4");
    PumpFor(150ms);
    Type(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(dir.file("new.mp4")); }, 10s));
    EXPECT_EQ(ReadFile(dir.file("new.mp4")), "B");
    EXPECT_EQ(ReadFile(dir.file("a.mp4")), "A");
    EXPECT_FALSE(fs::exists(dir.file("b.mp4")));
    EXPECT_TRUE(Asked().empty());

    // The item goes away while its name is edited: a clear message, and no
    // other file is renamed.
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 3; }, 10s));
    const auto rowOf = [&](const char* name) { return static_cast<int>(list->FindItem(-1, name)); };
    ClickRow(list, rowOf("c.mp4"));
    Type(WXK_F2);
    ASSERT_TRUE(PumpUntil([&] { return list->GetEditControl() != nullptr; }, 10s));
    fs::remove(dir.file("c.mp4"));
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 2; }, 10s));
    edit = list->GetEditControl();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; }));
    edit->SelectAll();
    wxUIActionSimulator().Text("other.mp4");
    PumpFor(150ms);
    Type(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !Asked().empty(); }, 10s));
    EXPECT_EQ(Asked(), (std::vector<std::string>{
                           "Cannot rename c.mp4: it is no longer in this folder (moved or deleted meanwhile)."}));
    EXPECT_FALSE(fs::exists(dir.file("other.mp4")));
    EXPECT_EQ(ReadFile(dir.file("a.mp4")), "A");
    EXPECT_EQ(ReadFile(dir.file("new.mp4")), "B");

    // A new name in a folder that does not exist: the message names the
    // folder, and the file stays.
    ASSERT_TRUE(PumpUntil([&] { return list->GetEditControl() == nullptr && list->GetItemCount() == 2; }, 10s));
    ClickRow(list, rowOf("new.mp4"));
    Type(WXK_F2);
    ASSERT_TRUE(PumpUntil([&] { return list->GetEditControl() != nullptr; }, 10s));
    edit = list->GetEditControl();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; }));
    edit->SelectAll();
    wxUIActionSimulator().Text("neu/big.mkv");
    PumpFor(150ms);
    Type(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return Asked().size() == 2; }, 10s));
    EXPECT_EQ(Asked().back(),
              "Cannot rename new.mp4 to neu/big.mkv: there is no folder \"neu\" here to move it into.");
    EXPECT_EQ(ReadFile(dir.file("new.mp4")), "B");
}

TEST_F(FileListItems, UpShowsTheParentWithTheFolderLeftSelected) {
    TempDir dir;
    for (int i = 0; i < 7; ++i) dir.write("p" + std::to_string(i) + ".mp3", "p");
    for (int i = 0; i < 7; ++i) dir.write("sub/f" + std::to_string(i) + ".mp3", "f");
    CShellListCtrl* list = Show(dir.path() / "sub", 7);
    ClickRow(list, 5);
    ASSERT_EQ(Selected(list), (std::vector<std::string>{"f5.mp3"}));

    wxButton* up = g_pLeftView->m_btnUp;
    Click(up, wxPoint(up->GetSize().x / 2, up->GetSize().y / 2));
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 8; }, 10s));
    EXPECT_EQ(list->GetFolderPath(), dir.path().string());
    // The folder just left, not the row of the old number.
    EXPECT_EQ(Selected(list), (std::vector<std::string>{"sub"}));
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), 0);
}

TEST_F(FileListItems, ARefreshKeepsTheSelectedFileAndTheDetailsShowItsFacts) {
    ASSERT_NE(g_pFilePropDlg, nullptr);
    TempDir dir;
    dir.write("m.mp3", std::string(3000, 'm'));
    dir.write("n.mp3", "n");
    CShellListCtrl* list = Show(dir.path(), 2);
    ClickRow(list, 0);
    ASSERT_EQ(Selected(list), (std::vector<std::string>{"m.mp3"}));
    CFilePropDlg* pane = g_pFilePropDlg;
    const auto showsM = [&] {
        return !pane->IsBusy() && pane->GetControlText(1006) == "m.mp3" && pane->GetControlText(1012) == "3 KB";
    };
    ASSERT_TRUE(PumpUntil(showsM, 10s)) << pane->GetControlText(1006) << " " << pane->GetControlText(1012);

    // Two files arrive above it; the watcher refreshes the list.
    dir.write("a.mp3", std::string(9000, 'a'));
    dir.write("b.mp3", "b");
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 4; }, 10s));
    PumpFor(1500ms);  // past the details delay
    EXPECT_EQ(Selected(list), (std::vector<std::string>{"m.mp3"}));
    EXPECT_EQ(list->GetItemText(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED)), "m.mp3");
    EXPECT_TRUE(PumpUntil(showsM, 10s)) << pane->GetControlText(1006) << " " << pane->GetControlText(1012);
    EXPECT_EQ(pane->GetFilePath(), dir.file("m.mp3"));
}

// A pipe and a socket have no size a user can use: their Size cells stay
// empty, as a folder's does, in the list and in the details pane; a file
// beside them keeps its kilobytes.
using FileListSizes = RunningProgram;  // in file mode: every kind of entry is listed

TEST_F(FileListSizes, PipesAndSocketsShowNoSize) {
    ASSERT_NE(g_pFilePropDlg, nullptr);
    TempDir dir;
    dir.write("file.mp3", std::string(3000, 'm'));
    fs::create_directory(dir.path() / "folder");
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    const std::string sockPath = dir.file("socket");
    ASSERT_LT(sockPath.size(), sizeof at.sun_path);
    std::copy(sockPath.begin(), sockPath.end(), at.sun_path);
    const int bound = bind(sock, reinterpret_cast<sockaddr*>(&at), sizeof at);
    close(sock);  // its file stays
    ASSERT_EQ(bound, 0);
    Show(g_pLeftView, dir, 4);
    CShellListCtrl* list = g_pLeftView->m_wndList;
    const auto rowOf = [&](const std::string& name) { return list->FindItem(-1, wxString::FromUTF8(name)); };
    const std::vector<std::pair<std::string, std::string>> sizes = {
        {"file.mp3", "3 KB"}, {"folder", ""}, {"pipe", ""}, {"socket", ""}};
    for (const auto& [name, size] : sizes) {
        ASSERT_GE(rowOf(name), 0) << name;
        EXPECT_EQ(list->GetItemText(rowOf(name), 1), size) << name;
    }

    CFilePropDlg* pane = g_pFilePropDlg;
    for (const auto& [name, size] : {sizes[2], sizes[0]}) {
        ClickRow(list, rowOf(name));
        ASSERT_EQ(list->GetSelectedRows(), std::vector<int>{static_cast<int>(rowOf(name))}) << name;
        EXPECT_TRUE(PumpUntil([&] { return !pane->IsBusy() && pane->GetControlText(1006) == name; }, 10s))
            << pane->GetControlText(1006);
        EXPECT_EQ(pane->GetControlText(1012), size) << name;
    }
}

}  // namespace

namespace {

// Where the toolkit puts rows 0, 1 and the last one, in the list's client
// coordinates.
struct Layout {
    wxRect first, second, last;
};

Layout LayoutOf(CShellListCtrl* list) {
    Layout l;
    EXPECT_TRUE(list->GetItemRect(0, l.first));
    EXPECT_TRUE(list->GetItemRect(1, l.second));
    EXPECT_TRUE(list->GetItemRect(list->GetItemCount() - 1, l.last));
    return l;
}

TEST_F(FileListItems, TheViewsButtonGoesThroughTheIconListAndDetailsLayouts) {
    TempDir dir;
    for (int i = 0; i < 40; ++i) dir.write("clip" + std::to_string(100 + i) + ".mp4", "x");
    CShellListCtrl* list = Show(dir.path(), 40);
    ClickRow(list, 2);
    ASSERT_EQ(Selected(list), (std::vector<std::string>{"clip102.mp4"}));
    wxButton* views = g_pLeftView->m_btnViews;
    const auto next = [&] {
        Click(views, wxPoint(views->GetSize().x / 2, views->GetSize().y / 2));
        PumpFor(300ms);
    };

    // Details: one column of rows under the header.
    Layout details = LayoutOf(list);
    EXPECT_EQ(details.second.x, details.first.x);
    EXPECT_GT(details.second.y, details.first.y);
    EXPECT_EQ(details.last.x, details.first.x);

    // Large icons: a 32-pixel icon over each name, in rows across the
    // view and on down.
    next();
    EXPECT_EQ(list->GetView(), CShellListCtrl::LargeIcons);
    Layout large = LayoutOf(list);
    EXPECT_GT(large.first.height, 50);
    EXPECT_EQ(large.second.y, large.first.y);
    EXPECT_GT(large.second.x, large.first.x);
    EXPECT_GT(large.last.y, large.first.y);

    // Small icons: a 16-pixel icon beside each name, lower than the large
    // ones, in rows as well.
    next();
    EXPECT_EQ(list->GetView(), CShellListCtrl::SmallIcons);
    Layout small = LayoutOf(list);
    EXPECT_LT(small.first.height, large.first.height);
    EXPECT_EQ(small.second.y, small.first.y);
    EXPECT_GT(small.second.x, small.first.x);
    EXPECT_GT(small.last.y, small.first.y);

    // List: one line per name beside its icon, down each column and on into
    // the next.
    next();
    EXPECT_EQ(list->GetView(), CShellListCtrl::ListView);
    Layout column = LayoutOf(list);
    EXPECT_LT(column.first.height, 30);
    EXPECT_EQ(column.second.x, column.first.x);
    EXPECT_GT(column.second.y, column.first.y);
    EXPECT_GT(column.last.x, column.first.x);
    EXPECT_LT(column.first.y, details.first.y);  // no column header above

    // And back to details; the selected file stayed selected throughout.
    next();
    EXPECT_EQ(list->GetView(), CShellListCtrl::Details);
    EXPECT_EQ(list->GetColumnCount(), 4);
    EXPECT_EQ(LayoutOf(list).first, details.first);
    EXPECT_EQ(Selected(list), (std::vector<std::string>{"clip102.mp4"}));
    EXPECT_EQ(list->GetItemText(5, 3), list->OnGetItemText(5, 3));
}

}  // namespace

namespace {

// Dark pixels of a row's name, as the screen shows them.
int DarkNamePixels(CShellListCtrl* list, int row) {
    wxRect rect;
    EXPECT_TRUE(list->GetItemRect(row, rect));
    // The name lies under the 32-pixel icon, or beside the 16-pixel one; in
    // the details view the other columns lie beyond the pane's edge.
    const wxRect name = list->GetView() == CShellListCtrl::LargeIcons
                            ? wxRect(rect.x, rect.y + 36, rect.width, rect.height - 36)
                            : wxRect(rect.x + 24, rect.y, rect.width - 24, rect.height);
    const wxRect shown =
        wxRect(list->ClientToScreen(name.GetPosition()), name.GetSize()).Intersect(list->GetItemArea()->GetScreenRect());
    const wxImage shot = GrabScreen(shown);
    return CountPixels(shot, [](const wxColour& c) { return c.Red() < 70 && c.Green() < 70 && c.Blue() < 70; });
}

TEST_F(FileListItems, CutItemsLookCutInTheIconViews) {
    TempDir dir;
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"}) dir.write(name, "x");
    CShellListCtrl* list = Show(dir.path(), 3);
    wxButton* views = g_pLeftView->m_btnViews;
    Click(views, wxPoint(views->GetSize().x / 2, views->GetSize().y / 2));
    ASSERT_TRUE(PumpUntil([&] { return list->GetView() == CShellListCtrl::LargeIcons; }));
    PumpFor(300ms);
    ASSERT_GT(DarkNamePixels(list, 0), 0);  // names are drawn dark

    // Ctrl+X on a.mp4, then c.mp4 chosen: a.mp4 shows the cut look, b.mp4 not.
    ClickRow(list, 0);
    ASSERT_EQ(Selected(list), (std::vector<std::string>{"a.mp4"}));
    Type('X', wxMOD_CONTROL);
    ClickRow(list, 2);
    ASSERT_EQ(Selected(list), (std::vector<std::string>{"c.mp4"}));
    PumpFor(200ms);
    EXPECT_EQ(DarkNamePixels(list, 0), 0);
    EXPECT_GT(DarkNamePixels(list, 1), 0);
}

// The cut look goes with the file: moved away by another program and back,
// the file is drawn as any other.
TEST_F(FileListItems, ACutFileMovedAwayAndBackLosesTheCutLook) {
    TempDir dir, away;
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"}) dir.write(name, "x");
    CShellListCtrl* list = Show(dir.path(), 3);
    wxButton* views = g_pLeftView->m_btnViews;
    Click(views, wxPoint(views->GetSize().x / 2, views->GetSize().y / 2));
    ASSERT_TRUE(PumpUntil([&] { return list->GetView() == CShellListCtrl::LargeIcons; }));
    ClickRow(list, 0);
    Type('X', wxMOD_CONTROL);
    ClickRow(list, 2);
    PumpFor(200ms);
    ASSERT_EQ(DarkNamePixels(list, 0), 0) << "a.mp4 has no cut look";

    fs::rename(dir.file("a.mp4"), away.file("a.mp4"));
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 2; }, 10s));
    fs::rename(away.file("a.mp4"), dir.file("a.mp4"));
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 3; }, 10s));
    PumpFor(300ms);
    EXPECT_GT(DarkNamePixels(list, 0), 0) << "a.mp4 keeps the cut look";
}

TEST_F(FileListItems, AltF12WalksTheSelectionUpAndDownUntilPressedAgain) {
    TempDir dir;
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4", "d.mp4"}) dir.write(name, "x");
    CShellListCtrl* list = Show(dir.path(), 4);
    ClickRow(list, 1);
    ASSERT_EQ(Selected(list), (std::vector<std::string>{"b.mp4"}));

    Type(WXK_F12, wxMOD_ALT);
    std::set<std::string> seen;
    EXPECT_TRUE(PumpUntil([&] {
        const auto now = Selected(list);
        EXPECT_LE(now.size(), 1u);  // one row at a time
        if (!now.empty()) seen.insert(now.front());
        return seen.size() == 4;
    }, 10s));

    Type(WXK_F12, wxMOD_ALT);
    const auto stopped = Selected(list);
    ASSERT_EQ(stopped.size(), 1u);
    PumpFor(300ms);
    EXPECT_EQ(Selected(list), stopped);
    EXPECT_TRUE(Asked().empty());
}

TEST_F(FileListItems, PropertiesOnTheBackgroundMenuShowTheFolder) {
    TempDir dir;
    dir.write("a.mp4", "x");
    CShellListCtrl* list = Show(dir.path(), 1);
    // Below the only row: the folder's background; Properties is its last entry.
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(0, row));
    ContextMenu(list, list->ClientToScreen(wxPoint(row.x + 30, row.GetBottom() + 60)), "Up Return");
    ASSERT_TRUE(PumpUntil([&] { return !Asked().empty(); }, 10s));
    EXPECT_EQ(Asked(), (std::vector<std::string>{"Properties"}));
    EXPECT_TRUE(Selected(list).empty());
}

}  // namespace

namespace {

TEST_F(FileListItems, FiveThousandPastedFilesAreListedSelectedAndTheListAnswersAClick) {
    TempDir source, target;
    for (int i = 0; i < 5000; ++i) source.write("clip" + std::to_string(10000 + i) + ".mp4", "x");
    // Both lists show files only in file management mode.
    if (g_bConvertAndCopy) g_pLeftView->OnToggleConversionMode();
    ASSERT_FALSE(g_bConvertAndCopy);
    m_started = m_answer.titles().size();  // the mode's notice
    CShellListCtrl* left = Show(source.path(), 5000);
    ASSERT_TRUE(g_pRightView->SelectPath(wxString::FromUTF8(target.path().string())));
    CShellListCtrl* right = g_pRightView->m_wndList;

    ClickRow(left, 0);
    Type('A', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return left->GetSelectedItemCount() == 5000; }, 20s));
    Type('C', wxMOD_CONTROL);
    ASSERT_TRUE(right->GetItemArea()->GetClientRect().GetHeight() > 100);
    Click(right->GetItemArea(), wxPoint(60, 60));
    Type('V', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return right->GetItemCount() == 5000 && right->GetSelectedItemCount() == 5000; }, 60s))
        << right->GetItemCount() << " rows, " << right->GetSelectedItemCount() << " selected";
    EXPECT_EQ(std::distance(fs::directory_iterator(target.path()), fs::directory_iterator()), 5000);

    // The list takes the next click at once: one row selected.
    ClickRow(right, 3);
    EXPECT_TRUE(PumpUntil([&] { return right->GetSelectedItemCount() == 1; }, 10s));
    EXPECT_EQ(Selected(right), (std::vector<std::string>{"clip10003.mp4"}));
    EXPECT_TRUE(Asked().empty());
}

}  // namespace

namespace {

// Each view of a folder of 10,000 files, as the user walks, selects, cuts,
// renames, deletes and drags its items.
class FileListViews : public FileListItems, public ::testing::WithParamInterface<CShellListCtrl::View> {
protected:
    // File mode: a drop moves the files (conversion mode would convert them).
    FileListViews() { m_fileMode = true; }

    // Shows the view by the pane's views button (it goes Details, Large
    // Icons, Small Icons, List); a click on an item gives the list the keys.
    void ChooseView(CShellListCtrl* list, CShellListCtrl::View view) {
        wxButton* views = (list == g_pRightView->m_wndList ? g_pRightView : g_pLeftView)->m_btnViews;
        for (int i = 0; i < 4 && list->GetView() != view; ++i) {
            Click(views, wxPoint(views->GetSize().x / 2, views->GetSize().y / 2));
            PumpFor(200ms);
        }
        ASSERT_EQ(list->GetView(), view);
    }

    // The part of the item that the list shows, when it shows its whole
    // height (in the details view the last columns may lie past the edge).
    static std::optional<wxRect> OnScreen(CShellListCtrl* list, int item) {
        wxRect rect;
        if (!list->GetItemRect(item, rect)) return std::nullopt;
        const wxRect screen(list->ClientToScreen(rect.GetPosition()), rect.GetSize());
        const wxRect area = list->GetItemArea()->GetScreenRect();
        if (screen.GetTop() < area.GetTop() || screen.GetBottom() > area.GetBottom()) return std::nullopt;
        const wxRect shown = screen.Intersect(area);
        if (shown.IsEmpty()) return std::nullopt;
        return shown;
    }

    // The item is on screen with the selection's colour behind its name.
    static bool LooksSelected(CShellListCtrl* list, int item) {
        const auto rect = OnScreen(list, item);
        if (!rect) return false;
        const wxColour mark = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        return CountPixels(GrabScreen(*rect), [&](const wxColour& c) { return Near(c, mark); }) > 30;
    }

    static int SoleSelected(CShellListCtrl* list) {
        const auto rows = list->GetSelectedRows();
        return rows.size() == 1 ? rows[0] : -1;
    }

};

TEST_P(FileListViews, KeysSelectionCutRenameMenuAndDragActOnTheRightItems) {
    constexpr int kFiles = 10000;
    TempDir dir;
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "clip%05d.mp4", i);
        std::ofstream(dir.file(name)) << "x";
    }
    CShellListCtrl* list = Show(dir.path(), kFiles);
    ChooseView(list, GetParam());
    const auto name = [&](int item) { return list->GetItemText(item).utf8_string(); };

    // End: the last item, selected and in view.
    ClickRow(list, 0);
    ASSERT_EQ(SoleSelected(list), 0);
    Type(WXK_END);
    EXPECT_EQ(SoleSelected(list), kFiles - 1);
    EXPECT_TRUE(LooksSelected(list, kFiles - 1));

    // PageDown: a screen on per press, the view with it.
    Type(WXK_HOME);
    ASSERT_EQ(SoleSelected(list), 0);
    const int page = list->GetCountPerPage();
    ASSERT_GT(page, 1);
    Type(WXK_PAGEDOWN);
    const int first = SoleSelected(list);
    EXPECT_GE(first, page - 1);
    EXPECT_TRUE(LooksSelected(list, first));
    Type(WXK_PAGEDOWN);
    const int second = SoleSelected(list);
    EXPECT_GE(second, first + page - 1);
    EXPECT_TRUE(LooksSelected(list, second));
    EXPECT_FALSE(OnScreen(list, 0));

    // Select All: every item, and those on screen show it.
    Type('A', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return list->GetSelectedItemCount() == kFiles; }));
    const int top = list->GetTopItem();
    EXPECT_TRUE(LooksSelected(list, top));
    EXPECT_TRUE(LooksSelected(list, top + 1));

    // Cut: the cut item's name turns pale, its neighbour's stays dark.
    ClickRow(list, top + 1);
    Type('X', wxMOD_CONTROL);
    ClickRow(list, top + 3);
    ASSERT_EQ(SoleSelected(list), top + 3);
    PumpFor(200ms);
    EXPECT_EQ(DarkNamePixels(list, top + 1), 0);
    EXPECT_GT(DarkNamePixels(list, top + 2), 0);

    // The context menu's Delete takes the item under the pointer, not the
    // selected one.
    const std::string deleted = name(top + 4), kept = name(top + 3);
    m_reply = wxID_YES;
    ContextMenu(list, RowPoint(list, top + 4), "Up Up Up Return");
    EXPECT_TRUE(PumpUntil([&] { return !fs::exists(dir.file(deleted)); }, 10s)) << deleted;
    EXPECT_TRUE(fs::exists(dir.file(kept)));
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == kFiles - 1; }, 10s));

    // F2 renames the selected item.
    const int renamed = list->GetTopItem() + 2;
    const std::string old = name(renamed);
    ClickRow(list, renamed);
    Type(WXK_F2);
    ASSERT_TRUE(PumpUntil([&] { return list->GetEditControl() != nullptr; }, 10s));
    wxTextCtrl* edit = list->GetEditControl();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; }));
    edit->SelectAll();
    wxUIActionSimulator().Text("renamed.mp4");
    PumpFor(150ms);
    Type(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return fs::exists(dir.file("renamed.mp4")); }, 10s));
    EXPECT_FALSE(fs::exists(dir.file(old)));

    // A drag onto the other pane moves the item it began on.
    const int dragged = list->GetTopItem() + 1;
    const std::string moved = name(dragged);
    ClickRow(list, dragged);
    m_reply = wxID_OK;  // the move question
    Drag(RowPoint(list, dragged), g_pRightView->m_wndList->GetItemArea()->GetScreenRect().GetPosition() + wxPoint(80, 120));
    EXPECT_TRUE(PumpUntil([&] { return fs::exists(m_empty.file(moved)); }, 10s)) << moved;
    EXPECT_FALSE(fs::exists(dir.file(moved)));

    // And one dropped near the other list's bottom edge.
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == kFiles - 2; }, 10s));
    const int lowDragged = list->GetTopItem() + 1;
    const std::string low = name(lowDragged);
    ClickRow(list, lowDragged);
    Drag(RowPoint(list, lowDragged),
         g_pRightView->m_wndList->GetItemArea()->GetScreenRect().GetBottomLeft() + wxPoint(80, -12));
    EXPECT_TRUE(PumpUntil([&] { return fs::exists(m_empty.file(low)); }, 10s)) << low;
}

// A quick drag from a short list, whose pointer is past the last item a few
// moves after the press, ends where it is dropped: anywhere on the other
// list, down to its bottom edge.
TEST_P(FileListViews, ADragFromAShortListMovesToEveryPointOfTheOtherList) {
    TempDir dir;
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4", "d.mp4"}) dir.write(name, name);
    CShellListCtrl* list = Show(dir.path(), 4);
    CShellListCtrl* other = g_pRightView->m_wndList;
    ChooseView(list, GetParam());
    // The views button acts in the active pane: a click on the other list's
    // empty space makes its pane the active one.
    Click(other->GetItemArea(), wxPoint(40, other->GetItemArea()->GetSize().y - 20));
    ChooseView(other, GetParam());
    const wxRect area = other->GetItemArea()->GetScreenRect();
    ASSERT_GT(area.height, 300);
    m_reply = wxID_OK;  // the move question
    // Drop points from the top left of the other list to its bottom edge.
    struct Case {
        wxPoint at;
        const char* moved;
    } cases[] = {
        {area.GetTopLeft() + wxPoint(40, 30), "a.mp4"},
        {area.GetTopLeft() + wxPoint(area.width / 2, area.height / 2), "b.mp4"},
        {area.GetBottomLeft() + wxPoint(40, -12), "c.mp4"},
        {area.GetBottomRight() + wxPoint(-40, -12), "d.mp4"},
    };
    int left = 4;
    for (const auto& c : cases) {
        ASSERT_EQ(list->GetItemText(0), c.moved);
        ClickRow(list, 0);
        Drag(RowPoint(list, 0), c.at);
        EXPECT_TRUE(PumpUntil([&] { return fs::exists(m_empty.file(c.moved)); }, 10s))
            << c.moved << " dropped at " << c.at.x - area.x << "," << c.at.y - area.y << " of " << area.width << "x"
            << area.height;
        ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == left - 1; }, 10s)) << c.moved;
        --left;
    }
    EXPECT_EQ(Asked().size(), 4u);
}

std::string ViewName(const ::testing::TestParamInfo<CShellListCtrl::View>& info) {
    switch (info.param) {
    case CShellListCtrl::LargeIcons: return "LargeIcons";
    case CShellListCtrl::SmallIcons: return "SmallIcons";
    case CShellListCtrl::ListView: return "List";
    case CShellListCtrl::Details: return "Details";
    }
    return "View";
}

INSTANTIATE_TEST_SUITE_P(EveryView, FileListViews,
                         ::testing::Values(CShellListCtrl::Details, CShellListCtrl::LargeIcons,
                                           CShellListCtrl::SmallIcons, CShellListCtrl::ListView),
                         ViewName);

}  // namespace
