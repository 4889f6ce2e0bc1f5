/*
 * Checks that a file copied in a pane is published to the desktop clipboard as a gnome
 * copied-files list, and that another program's cut pastes as a copy with the local cut flag
 * cleared. It also checks that the history view's close button unsplits its window. RunXclip
 * spawns xclip with its output going to a file, then reads that file back. Meanwhile it pumps
 * events so this process, as clipboard owner, can serve the request. The xclip tests skip when the
 * tool is not installed.
 */
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/splitter.h>

#include <filesystem>

#include "app/settings.h"
#include "app/shared_state.h"
#include "explorer/ui/history_view.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/process.h"
#include "support/gui_panes.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using testsupport::PumpFor;
using testsupport::PumpUntil;
using testsupport::ReadFile;
using testsupport::TempDir;
using namespace std::chrono_literals;
using testsupport::Panes;

namespace {

// Only rows whose name matches exactly are selected; other rows keep their state, and nothing
// changes when the name is absent.
void SelectName(CShellListCtrl* list, const std::string& name) {
    for (size_t i = 0; i < list->Rows().size(); ++i)
        if (list->Rows()[i].item.name == name)
            list->SetItemState(static_cast<long>(i), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

// Runs xclip while our event loop answers the clipboard requests.
std::string RunXclip(const std::vector<std::string>& args, const TempDir& dir) {
    const std::string xclip = FindSystemTool("xclip");
    SpawnOptions o;
    o.stdoutTo = OutputTo::File;
    o.stdoutFile = dir.file("xclip.out");
    ChildProcess child = SpawnProcess(xclip, args, o);
    PumpUntil([&] { return child.HasEnded(); }, 5s);
    return ReadFile(dir.file("xclip.out"));
}
}  // namespace

TEST(FileClipboard, CopyInOurPaneIsReadableByOthersAndPastesIntoTheOtherPane) {
    if (FindSystemTool("xclip").empty()) GTEST_SKIP() << "xclip is not installed";
    TempDir src, dst, work;
    src.write("a b.mp4", "clip");
    Panes p;
    ASSERT_TRUE(p.left->SelectPath(src.path().string()));
    ASSERT_TRUE(p.right->SelectPath(dst.path().string()));
    SelectName(p.left->m_wndList, "a b.mp4");
    p.left->m_wndList->CopySelection(false);
    const std::string copied =
        RunXclip({"-selection", "clipboard", "-o", "-t", "x-special/gnome-copied-files"}, work);
    // The first line names the operation, and the space in the file name is percent-encoded as %20
    // in the URI.
    EXPECT_EQ(copied, "copy\nfile://" + src.path().string() + "/a%20b.mp4");

    p.right->m_wndList->PasteFiles(dst.path().string());
    EXPECT_EQ(ReadFile(dst.file("a b.mp4")), "clip");
    // The source file still holds its content, so the paste copied rather than moved.
    EXPECT_EQ(ReadFile(src.file("a b.mp4")), "clip");
    const auto rows = p.right->m_wndList->GetSelectedRows();
    ASSERT_EQ(rows.size(), 1u);
    // After the paste, the pasted file is the only selected row in the target pane.
    EXPECT_EQ(p.right->m_wndList->Rows()[rows[0]].item.name, "a b.mp4");
}

// Another program's cut: a paste copies and never moves.
TEST(FileClipboard, CutFromAnotherProgramPastesAsCopy) {
    const std::string xclip = FindSystemTool("xclip");
    if (xclip.empty()) GTEST_SKIP() << "xclip is not installed";
    TempDir src, dst, work;
    src.write("v.mp4", "v");
    const std::string data = work.write("cut.txt", "cut\nfile://" + src.path().string() + "/v.mp4");
    Panes p;
    ASSERT_TRUE(p.right->SelectPath(dst.path().string()));
    // Set beforehand so the test shows that pasting foreign clipboard data resets the flag instead
    // of moving the file.
    g_bClipboardIsCut = true;  // left over from an earlier cut of ours
    ChildProcess owner = SpawnProcess(
        xclip, {"-quiet", "-selection", "clipboard", "-t", "x-special/gnome-copied-files", "-i", data});
    // Gives xclip time to take ownership of the clipboard before the paste reads it.
    PumpFor(500ms);
    p.right->m_wndList->PasteFiles(dst.path().string());
    owner.Signal();
    owner.Wait(2s);
    EXPECT_EQ(ReadFile(dst.file("v.mp4")), "v");
    EXPECT_EQ(ReadFile(src.file("v.mp4")), "v");
    EXPECT_FALSE(g_bClipboardIsCut);
}

TEST(FileClipboard, PlaceholderCloseButtonHidesTheLeftColumn) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "placeholder", wxPoint(0, 0), wxSize(800, 600));
    auto* split = new wxSplitterWindow(frame);
    auto* history = new CHistoryView(split);
    auto* other = new wxPanel(split);
    split->SplitVertically(history, other, 300);
    frame->Show();
    PumpUntil([&] { return frame->IsShownOnScreen() && history->GetSize().x > 100; });
    // The close button sits 18 pixels in from the right edge of the view's client area.
    EXPECT_EQ(history->CloseButton()->GetPosition().x, history->GetClientSize().x - 18);
    wxCommandEvent click(wxEVT_BUTTON, 101);
    click.SetEventObject(history->CloseButton());
    history->CloseButton()->ProcessWindowEvent(click);
    PumpFor(50ms);
    // Unsplitting leaves the other panel as the only, first window.
    EXPECT_FALSE(split->IsSplit());
    EXPECT_EQ(split->GetWindow1(), other);
    // Destroy is deferred, so pumping afterwards lets the frame go before the next test.
    frame->Destroy();
    PumpFor(50ms);
}
