// Keys typed into the running main window: which commands they send, and that
// file shortcuts leave a focused text box alone.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/uiaction.h>

#include <set>

#include "app/settings.h"
#include "app/shortcut_table.h"
#include "app/ui/main_frame.h"
#include "app/ui/wx_ids.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "resources/resource_ids.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_support.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartWindowManager());
        ASSERT_TRUE(wxTheApp->CallOnInit());
        m_frame = GetMainFrame();
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen() && m_frame->IsActive(); }));
        // Record every command the frame receives, and let it go on.
        m_frame->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            m_commands.push_back(wxids::FromWx(e.GetId()));
            e.Skip();
        });
    }
    void TearDown() override {
        // Destroy only schedules deletion, so the 50 ms pump lets it finish before the next test
        // builds a frame.
        if (m_frame) m_frame->Destroy();
        PumpFor(50ms);
    }
    void Focus(wxWindow* w) {
        w->SetFocus();
        // SetFocus can take effect later, so this waits for focus to land, or the typed key would
        // go to some other window.
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == w; }));
    }
    void Type(int key, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
        // The 150 ms pump lets the simulated key be dispatched and its command handled before the
        // test checks anything.
        PumpFor(150ms);
    }
    // Looks through every command recorded since SetUp, in any order.
    bool Received(int command) const {
        return std::find(m_commands.begin(), m_commands.end(), command) != m_commands.end();
    }

    CMainFrame* m_frame = nullptr;
    // Any dialog a command opens, such as the one Delete brings up, is answered with Cancel.
    DialogAnswerer m_answer{[](wxDialog*) { return wxID_CANCEL; }};
    std::vector<int> m_commands;
};

TEST_F(Keyboard, F7DownloadsF2IsNoFrameShortcutAndCtrlNIsFileNew) {
    Focus(g_pRightView->m_wndList);
    Type(WXK_F7);
    EXPECT_TRUE(Received(ids::ID_SAVE_WEBPAGE_VIDEO));
    // Emptying the record means the F2 check below sees only what F2 sent.
    m_commands.clear();
    Type(WXK_F2);
    EXPECT_TRUE(m_commands.empty());
    Type('N', wxMOD_CONTROL);
    EXPECT_TRUE(Received(ids::ID_FILE_NEW));
    // Ctrl+N must send File New alone, not the new-window command as well.
    EXPECT_FALSE(Received(ids::ID_FILE_NEW_WINDOW));
}

TEST_F(Keyboard, DelInAFocusedTextBoxEditsTheTextAndDeletesNoFile) {
    wxComboBox* box = g_pLeftView->m_wndPathCombo;
    box->SetValue("abc");
    Focus(box);
    // Caret between 'a' and 'b', so Delete removes 'b' and leaves "ac".
    box->SetInsertionPoint(1);
    Type(WXK_DELETE);
    EXPECT_EQ(box->GetValue(), "ac");
    EXPECT_FALSE(Received(ids::ID_EDIT_DELETE));
}

TEST_F(Keyboard, AnAddedKeyOfAFileCommandLeavesAFocusedTextBoxAlone) {
    LiveShortcuts().Assign(ids::ID_EDIT_DELETE, "Back");  // a second key for Delete
    wxComboBox* box = g_pLeftView->m_wndPathCombo;
    box->SetValue("abc");
    Focus(box);
    // Caret after 'b', so Backspace removes 'b' and leaves "ac", the same result as the Delete
    // case.
    box->SetInsertionPoint(2);
    Type(WXK_BACK);
    EXPECT_EQ(box->GetValue(), "ac");
    EXPECT_FALSE(Received(ids::ID_EDIT_DELETE));

    Focus(g_pLeftView->m_wndList);  // the toolkit reports the list for its rows window
    Type(WXK_BACK);
    EXPECT_TRUE(Received(ids::ID_EDIT_DELETE));
    // Drops the added Backspace key so later tests see the default keys.
    LiveShortcuts().ResetAll();
}

TEST_F(Keyboard, F3TogglesConversionModeOnlyWhileTheLeftPaneIsActive) {
    g_pLeftView->Activate();
    Focus(g_pLeftView->m_wndList);
    const bool before = g_bConvertAndCopy;
    Type(WXK_F3);
    EXPECT_NE(g_bConvertAndCopy, before);

    g_pRightView->Activate();
    Focus(g_pRightView->m_wndList);
    const bool now = g_bConvertAndCopy;
    Type(WXK_F3);
    // With the right pane active, F3 leaves the flag unchanged.
    EXPECT_EQ(g_bConvertAndCopy, now);
    EXPECT_FALSE(g_pLeftView->m_btnUp->IsEnabled());
    EXPECT_TRUE(g_pRightView->m_btnUp->IsEnabled());
}

}  // namespace
