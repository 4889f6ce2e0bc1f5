/*
 * Tests the explorer's two panes, built by the Panes helper, as the user sees them: choosing
 * folders by path, special name or the path box, following changes made on disk, and the New
 * Folder and Up buttons with in-place rename. Which pane is active and whether conversion mode is
 * on are read through CvsLeftView's static accessors, so one pane's action shows in the other.
 * Tests that send real mouse or key input start a window manager and wait until the frame is
 * active, because simulated input only reaches a focused window. ClickFirstRow gives those tests a
 * real click on a list row.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/frame.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <fstream>

#include "app/settings.h"
#include "app/shared_state.h"
#include "explorer/ui/vs_left_view.h"
#include "support/gui_panes.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using testsupport::PumpFor;
using testsupport::PumpUntil;
using testsupport::TempDir;
using namespace std::chrono_literals;
using testsupport::Panes;

namespace {
}  // namespace

TEST(ExplorerPanes, ShowAPathAndAFileFromAnotherProcessAppears) {
    TempDir dir;
    dir.write("a.mp4", "x");
    Panes p;
    ASSERT_TRUE(p.left->SelectPath(dir.path().string()));
    EXPECT_EQ(p.left->GetCurrentFolder(), dir.path().string());
    EXPECT_EQ(Panes::Names(p.left->m_wndList), (std::vector<std::string>{"a.mp4"}));
    // The file is created by a separate shell process. The list must pick it up by itself, without
    // a refresh, within 20 s.
    ASSERT_EQ(system(("touch '" + dir.file("b.mkv") + "'").c_str()), 0);
    EXPECT_TRUE(PumpUntil([&] { return p.left->m_wndList->GetItemCount() == 2; }, 20s));

    // A special folder's name, and an entry of the path box chosen later.
    EXPECT_TRUE(p.left->SelectPath("Computer"));
    // A special folder's name is kept as the current folder as given, not turned into a path.
    EXPECT_EQ(p.left->GetCurrentFolder(), "Computer");
    mkdir(dir.file("sub").c_str(), 0700);
    p.left->m_wndList->RefreshAll();
    // The earlier folder stays an entry of the path box; true asks for a case-sensitive match.
    const int entry = p.left->m_wndPathCombo->FindString(dir.path().string(), true);
    ASSERT_GE(entry, 0);
    p.left->m_wndPathCombo->SetSelection(entry);
    // SetSelection alone sends no event, so the combobox event is built and sent by hand.
    wxCommandEvent choose(wxEVT_COMBOBOX, p.left->m_wndPathCombo->GetId());
    choose.SetString(dir.path().string());
    choose.SetEventObject(p.left->m_wndPathCombo);
    p.left->m_wndPathCombo->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(p.left->m_wndList->GetFolderPath(), dir.path().string());
    // Three items: a.mp4, b.mkv and the sub folder made while another folder was shown.
    EXPECT_EQ(p.left->m_wndList->GetItemCount(), 3);
}

// A real click on the first row of a pane's list, as the user gives it.
void ClickFirstRow(CShellListCtrl* list) {
    wxRect row;  // in the list's client coordinates, below its header
    ASSERT_TRUE(list->GetItemRect(0, row));
    // Ten pixels in from the row's left edge and halfway down, converted to screen coordinates for
    // the simulator.
    const wxPoint at = list->ClientToScreen(wxPoint(row.x + 10, row.y + row.height / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    // The pauses let the pointer move, then the click, be handled before the caller checks the
    // result.
    PumpFor(50ms);
    sim.MouseClick();
    PumpFor(150ms);
}

TEST(ExplorerPanes, ClickingAPaneMakesItActiveAndOnlyItsButtonsWork) {
    TempDir dir;
    dir.write("a.mp4", "x");
    ASSERT_TRUE(testsupport::StartWindowManager());
    Panes p;
    p.left->SelectPath(dir.path().string());
    p.right->SelectPath(dir.path().string());
    ASSERT_TRUE(PumpUntil([&] { return p.frame->IsActive(); }, 3s));
    // The window manager sizes the frame anew once it manages it.
    ASSERT_TRUE(PumpUntil([&] { return p.right->m_wndList->GetItemArea()->GetSize().y > 100; }, 3s));
    ClickFirstRow(p.right->m_wndList);
    EXPECT_EQ(CvsLeftView::GetActivePane(), p.right);
    // In the inactive pane, Up and the conversion-mode button are disabled, but the Folders button
    // stays enabled.
    EXPECT_FALSE(p.left->m_btnUp->IsEnabled());
    EXPECT_FALSE(p.left->m_btnConvertMode->IsEnabled());
    EXPECT_TRUE(p.left->m_btnFolders->IsEnabled());
    EXPECT_TRUE(p.right->m_btnUp->IsEnabled());
    // The mode toggle acts only while the left pane is active.
    p.left->OnToggleConversionMode();
    // Called on the left pane while the right pane is active, the toggle leaves conversion mode
    // off.
    EXPECT_FALSE(CvsLeftView::IsConvertMode());

    ClickFirstRow(p.left->m_wndList);
    EXPECT_EQ(CvsLeftView::GetActivePane(), p.left);
    EXPECT_TRUE(p.left->m_btnUp->IsEnabled());
    EXPECT_FALSE(p.right->m_btnUp->IsEnabled());
    // The click that activates the left pane also selects the row it lands on.
    EXPECT_EQ(p.left->m_wndList->GetItemState(0, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
}

TEST(ExplorerPanes, ConversionModeTwiceRestoresFilterAndTooltip) {
    TempDir dir;
    dir.write("a.mp4", "");
    dir.write("notes.txt", "");
    mkdir(dir.file("sub").c_str(), 0700);
    Panes p;
    p.left->SelectPath(dir.path().string());
    p.right->SelectPath(dir.path().string());
    p.left->Activate();
    const wxString tip = p.left->m_btnConvertMode->GetToolTipText();
    // The tooltip shows the F3 shortcut and changes with the mode, so the original is saved to
    // compare after two toggles.
    EXPECT_EQ(tip, "Enable Video Conversion Mode (F3)");
    p.left->OnToggleConversionMode();
    // Conversion mode sets the media filter on the right pane too. notes.txt is hidden, while the
    // folder stays listed before the video.
    EXPECT_EQ(p.right->m_wndList->GetFileFilter(), g_strMediaFilter);
    EXPECT_EQ(Panes::Names(p.right->m_wndList), (std::vector<std::string>{"sub", "a.mp4"}));
    EXPECT_EQ(p.left->m_btnConvertMode->GetToolTipText(), "Disable Video Conversion Mode (F3)");
    p.left->OnToggleConversionMode();
    // Turning the mode off clears the filter, and all three entries return.
    EXPECT_EQ(p.left->m_wndList->GetFileFilter(), "");
    EXPECT_EQ(p.left->m_wndList->GetItemCount(), 3);
    EXPECT_EQ(p.left->m_btnConvertMode->GetToolTipText(), tip);
}

TEST(ExplorerPanes, FoldersPopupTogglesAndKeepsTheFolder) {
    TempDir dir;
    Panes p;
    p.left->SelectPath(dir.path().string());
    p.left->ToggleFolders();
    EXPECT_TRUE(p.left->m_wndFolderTree->IsShown());
    // The folder tree is sized to the pane's width less 25 pixels.
    EXPECT_EQ(p.left->m_wndFolderTree->GetSize().x, p.left->GetSize().x - 25);
    p.left->ToggleFolders();
    EXPECT_FALSE(p.left->m_wndFolderTree->IsShown());
    EXPECT_EQ(p.left->GetCurrentFolder(), dir.path().string());
    EXPECT_EQ(p.left->m_wndList->GetFolderPath(), dir.path().string());
}

TEST(ExplorerPanes, UpNewFolderAndRename) {
    TempDir dir;
    // An existing "New folder" makes the new one "New folder (2)".
    mkdir(dir.file("New folder").c_str(), 0700);
    dir.write("clip.MP4", "");
    ASSERT_TRUE(testsupport::StartWindowManager());
    Panes p;
    ASSERT_TRUE(PumpUntil([&] { return p.frame->IsActive(); }, 3s));
    CShellListCtrl* list = p.left->m_wndList;
    p.left->SelectPath(dir.file("New folder"));
    testsupport::ClickAt(p.left->m_btnUp);
    // Up from the subfolder returns the list to its parent.
    ASSERT_TRUE(PumpUntil([&] { return list->GetFolderPath() == dir.path().string(); }));

    // New Folder makes the folder and opens the name's editor on it.
    testsupport::ClickAt(p.left->m_btnNewFolder);
    ASSERT_TRUE(PumpUntil([&] { return list->GetEditControl() != nullptr; }));
    wxTextCtrl* edit = list->GetEditControl();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; }));
    // The folder exists on disk before renaming, under the suggested name.
    EXPECT_EQ(edit->GetValue(), "New folder (2)");
    struct stat st {};
    EXPECT_EQ(stat(dir.file("New folder (2)").c_str(), &st), 0);

    // Delete in the editor edits the text and deletes no file.
    wxUIActionSimulator sim;
    edit->SetInsertionPoint(0);
    // With the caret at the start, Delete removes the "N" in the text and no file.
    sim.Char(WXK_DELETE);
    PumpFor(100ms);
    EXPECT_EQ(edit->GetValue(), "ew folder (2)");
    EXPECT_EQ(stat(dir.file("New folder (2)").c_str(), &st), 0);

    // A new name and Enter rename the folder on disk and in the list.
    edit->SelectAll();
    sim.Text("Shots");
    // Enter commits the new name, which renames the folder on disk and closes the editor.
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return list->GetEditControl() == nullptr; }));
    // The list is compared after a wait because it shows the rename only once it has refreshed.
    EXPECT_TRUE(PumpUntil([&] {
        return Panes::Names(list) == std::vector<std::string>{"New folder", "Shots", "clip.MP4"};
    }));
    EXPECT_EQ(stat(dir.file("Shots").c_str(), &st), 0);
    EXPECT_NE(stat(dir.file("New folder (2)").c_str(), &st), 0);
    EXPECT_EQ(stat(dir.file("clip.MP4").c_str(), &st), 0);
    // Searching from -1 returns the first selected row: the renamed folder stays selected.
    const long selected = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(list->GetItemText(selected), "Shots");
}
