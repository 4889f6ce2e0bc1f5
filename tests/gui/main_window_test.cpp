// The main window as the program starts it: toolbar, docking panes, column
// layout, the exit question and a first start's settings.
#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/combobox.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>

#include "app/settings.h"
#include "explorer/ui/file_properties.h"
#include "conversion/ui/conversion_properties.h"
#include "app/ui/gui_explorer_app.h"
#include "app/ui/main_frame.h"
#include "app/ui/wx_ids.h"
#include "platform/profile_store.h"
#include "platform/ui/native_size.h"
#include "resources/resource_ids.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using namespace testsupport;

namespace {


}  // namespace

TEST(MainWindow, ToolbarShowsAddressBoxButtonsSpacersAndHelpInOrder) {
    DialogAnswerer answer([](wxDialog*) { return wxID_OK; });
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    wxToolBar* bar = frame->GetToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetName(), "Standard");
    // Seven slots: the address box, three buttons, two spacers and Help, checked slot by slot in
    // the table below.
    ASSERT_EQ(bar->GetToolsCount(), 7u);

    struct Expected {
        int id;  // the program's number, 0 for controls
        const char* label;
        const char* tooltip;
    };
    const Expected expected[] = {
        {0, "", ""},
        {ids::ID_PASTE_URL, "   Paste URL", "Paste URL"},
        {ids::ID_SAVE_WEBPAGE_VIDEO, "   Download", "Download Video (F7)"},
        {ids::ID_CONVERT_VIDEO_ON_DISK, "   Convert", "Convert Video (F6)"},
        {0, "", ""},
        {0, "", ""},
        {ids::ID_HELP_BUTTON, "", "Help (F1)"},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        ASSERT_NE(tool, nullptr) << i;
        // An id of 0 marks a control slot, so only its kind is checked and its label and tooltip
        // are not compared.
        if (expected[i].id == 0) {
            EXPECT_TRUE(tool->IsControl()) << i;
            continue;
        }
        // FromWx turns the toolkit's id back into the program's number, so the ids:: values can be
        // compared directly.
        EXPECT_EQ(wxids::FromWx(tool->GetId()), expected[i].id) << i;
        EXPECT_EQ(tool->GetLabel(), expected[i].label) << i;
        EXPECT_EQ(tool->GetShortHelp(), expected[i].tooltip) << i;
    }
    // The first control is the web-address box; the two spacers are 40 and 100 wide.
    EXPECT_EQ(bar->GetToolByPos(0)->GetControl(), static_cast<wxControl*>(frame->m_pUrlCombo));
    EXPECT_EQ(frame->m_pUrlCombo->GetToolTipText(), "Video page address");
    // Positions 4 and 5 are the two spacer controls between Convert and Help.
    EXPECT_EQ(GetNativeAllocatedWidth(bar->GetToolByPos(4)->GetControl()), 40);
    EXPECT_EQ(GetNativeAllocatedWidth(bar->GetToolByPos(5)->GetControl()), 100);
    frame->Destroy();
}

TEST(MainWindow, PanesAreDockedWithTitlesAndTheDetailsWindowComesWhenShown) {
    DialogAnswerer answer([](wxDialog*) { return wxID_OK; });
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);

    // GetPane yields an info whose IsOk is false when no pane has that name, so each lookup is
    // asserted before its fields are read.
    const wxAuiPaneInfo& conv = frame->m_paneManager.GetPane("130");
    ASSERT_TRUE(conv.IsOk());
    EXPECT_EQ(conv.caption, "Video Conversion Settings");
    EXPECT_EQ(conv.dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_TRUE(conv.IsDocked());
    EXPECT_FALSE(conv.HasCloseButton());

    const wxAuiPaneInfo& details = frame->m_paneManager.GetPane("131");
    ASSERT_TRUE(details.IsOk());
    EXPECT_EQ(details.caption, "File Properties");
    EXPECT_EQ(details.dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_FALSE(details.HasCaption());
    EXPECT_FALSE(details.IsFloatable());
    EXPECT_FALSE(details.HasCloseButton());
    EXPECT_EQ(details.min_size, wxSize(200, 152));

    // The panes' dialogs are made only once the frame is shown, so the test waits for them instead
    // of expecting them at once.
    EXPECT_TRUE(PumpUntil([&] { return frame->m_fileProperties->GetDialog() != nullptr; }));
    EXPECT_TRUE(PumpUntil([&] { return frame->m_convProperties->GetDialog() != nullptr; }));
    frame->Destroy();
}

TEST(MainWindow, PaneContentIsNotCreatedBeforeThePaneIsShown) {
    // Built and created without StartProgram, the frame is never shown; after 200 ms of events its
    // details dialog must still be null.
    CMainFrame* frame = new CMainFrame();
    ASSERT_TRUE(frame->OnCreate());
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_FALSE(frame->IsShown());
    EXPECT_EQ(frame->m_fileProperties->GetDialog(), nullptr);
    frame->Destroy();
}

TEST(MainWindow, ColumnsShareTheWidthLessHalfTheSettingsPaneAndTheAddressBoxFollows) {
    // Written before the start so the program reads it as it places its window.
    AppProfile().WriteProfileInt("MainFrame", "iWinState", 1);
    DialogAnswerer answer([](wxDialog*) { return wxID_OK; });
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);

    // Going from 1200 down to 970 checks that the layout shrinks as well as grows.
    for (int width : {1000, 1200, 970}) {  // the window is at least 960 wide
        frame->SetClientSize(width, 600);
        ASSERT_TRUE(PumpUntil([&] { return frame->GetClientSize().x == width; })) << width;
        PumpFor(std::chrono::milliseconds(100));
        const int paneWidth = frame->m_convProperties->GetSize().x;
        EXPECT_GT(paneWidth, 0);
        // The sash sits at half the width less half the pane: at 1000 wide with a 300-wide pane it
        // is 500 - 150 = 350, within 1 for integer rounding.
        EXPECT_NEAR(frame->m_wndSplitter->GetSashPosition(), width / 2 - paneWidth / 2, 1) << width;
        // GTK allocates the box its new width in a later layout pass.
        PumpUntil([&] { return GetNativeAllocatedWidth(frame->m_pUrlCombo) == width - 465; });
        // The address box takes what is left after 465 pixels of fixed tools: 1000 wide gives a
        // 535-wide box.
        EXPECT_EQ(GetNativeAllocatedWidth(frame->m_pUrlCombo), width - 465) << width;
        EXPECT_GT(frame->m_pUrlCombo->GetSize().y, 10) << width;  // a field, not a line
    }
    frame->Destroy();
}

TEST(MainWindow, ExitQuestionCancelKeepsRunningAndOkSavesAndEnds) {
    int answerId = wxID_CANCEL;
    // The lambda captures answerId by reference, so setting it later changes the answer to the
    // next dialog.
    DialogAnswerer answer([&](wxDialog*) { return answerId; });
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    // Set after the start, so only a close can write it to the profile.
    g_nTheme = 4;  // a value the close must store

    frame->Close();
    PumpFor(std::chrono::milliseconds(200));
    ASSERT_EQ(GetMainFrame(), frame);
    ASSERT_FALSE(answer.titles().empty());
    EXPECT_EQ(answer.titles().back(), "Do you really want to exit?");
    // A new store reads the file from disk; Theme still missing (-1) there shows that the
    // cancelled close saved nothing.
    CProfileStore before(AppProfile().Path());
    EXPECT_EQ(before.GetProfileInt("MainFrame", "Theme", -1), -1);

    answerId = wxID_OK;
    frame->Close();
    // GetMainFrame returns null once the confirmed close has destroyed the frame.
    EXPECT_TRUE(PumpUntil([] { return GetMainFrame() == nullptr; }));
    CProfileStore after(AppProfile().Path());
    EXPECT_EQ(after.GetProfileInt("MainFrame", "Theme", -1), 4);
    // The confirmed close also stores the window state.
    EXPECT_NE(after.GetProfileInt("MainFrame", "iWinState", -1), -1);
}

TEST(MainWindow, FirstStartUsesTheDefaultLookAndConversionModeAndIsMaximised) {
    // Maximising needs a running window manager, so the test stops here if none can start.
    ASSERT_TRUE(StartWindowManager());
    DialogAnswerer answer([](wxDialog*) { return wxID_OK; });
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    // With no stored profile these are the values the program starts with.
    EXPECT_EQ(g_nTheme, 6);
    EXPECT_EQ(g_nRibbonStyle, 32807);
    EXPECT_TRUE(g_bConvertAndCopy);
    EXPECT_TRUE(PumpUntil([&] { return frame->IsMaximized(); }));
    frame->Destroy();
}
