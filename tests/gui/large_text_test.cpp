// The program with the desktop's text at 150 % on a 1920 by 1080 screen
// (GDK_DPI_SCALE=1.5, set for this test program): every control stays
// whole, as a user sees it.
#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/hyperlink.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <functional>

#include "app/ui/main_frame.h"
#include "app/ui/main_frame_options.h"
#include "app/ui/options_dialog.h"
#include "app/ui/wx_ids.h"
#include "platform/profile_store.h"
#include "resources/resource_ids.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_support.h"
#include "support/gui_toolbar.h"
#include "support/temp_dir.h"
#include "updater/ui/updater_dialogs.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

class LargeText : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_STREQ(std::getenv("GDK_DPI_SCALE"), "1.5");
        ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1920, 1080));
        m_frame = StartProgramOnDesktop();
        ASSERT_NE(m_frame, nullptr);
    }
    void TearDown() override {
        if (GetMainFrame()) GetMainFrame()->Destroy();
        PumpFor(50ms);
    }
    CMainFrame* m_frame = nullptr;
    // The options dialog runs for real; a test may take any dialog first.
    std::function<int(wxDialog*)> m_onDialog;
    DialogAnswerer m_answer{[this](wxDialog* d) {
        if (m_onDialog) return m_onDialog(d);
        return static_cast<int>(dynamic_cast<COptionsDialog*>(d) ? wxID_NONE : wxID_CANCEL);
    }};
};

// One-line text boxes at a height GTK can draw their text in.
void ExpectWholeTextBoxes(wxWindow* parent, const std::string& page) {
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* text = wxDynamicCast(child, wxTextCtrl); text && !text->IsMultiLine() && text->IsShown()) {
            auto* widget = static_cast<GtkWidget*>(text->GetHandle());
            int least = 0, natural = 0;
            gtk_widget_get_preferred_height(widget, &least, &natural);
            EXPECT_GE(gtk_widget_get_allocated_height(widget), least)
                << page << ": a text box is cut below its line (id " << text->GetId() << ")";
        }
        ExpectWholeTextBoxes(child, page);
    }
}

}  // namespace

TEST_F(LargeText, TheHelpButtonStaysOnTheToolbar) {
    wxToolBar* bar = m_frame->GetToolBar();
    ASSERT_NE(bar, nullptr);
    const int help = bar->GetToolPos(wxids::ToWx(ids::ID_HELP_BUTTON));
    ASSERT_GE(help, 0);
    const wxRect onScreen = ToolScreenRect(bar, help);
    EXPECT_FALSE(onScreen.IsEmpty()) << "Help went into the toolbar's overflow";
    // On the screen, where the maximised window is.
    const wxRect window = wxDisplay(0u).GetGeometry();
    EXPECT_TRUE(window.Contains(onScreen)) << "Help at " << onScreen.x << "," << onScreen.y << " " << onScreen.width
                                           << "x" << onScreen.height << ", the window " << window.x << "," << window.y
                                           << " " << window.width << "x" << window.height;
}

// Every page of the options dialog, chosen with the pointer in the page list:
// the list shows each caption whole, and no text box is squeezed.
TEST_F(LargeText, TheOptionsPagesShowTheirCaptionsAndTextBoxesWhole) {
    bool looked = false;
    wxTheApp->CallAfter([&] {
        COptionsDialog* dlg = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if ((dlg = dynamic_cast<COptionsDialog*>(w)) && dlg->IsShownOnScreen()) return true;
            return false;
        }));
        PumpFor(300ms);
        COptionsList* list = dlg->GetPageList();
        for (int n = 0; n < list->GetCount(); ++n) {
            const std::string caption = list->GetText(n).utf8_string();
            EXPECT_LE(list->GetTextExtent(list->GetText(n)).x + 30, list->GetClientSize().x)
                << "\"" << caption << "\" is cut in the page list";
            const wxRect row = list->GetItemRect(static_cast<size_t>(n));
            ClickAt(list, wxPoint(row.x + 40, row.y + row.height / 2));
            ASSERT_TRUE(PumpUntil([&] { return dlg->GetShownPage() && dlg->GetShownPage()->IsShownOnScreen(); }));
            ASSERT_EQ(list->GetSelection(), n);
            PumpFor(200ms);
            ExpectWholeTextBoxes(dlg->GetShownPage(), caption);
        }
        looked = true;
        dlg->EndModal(wxID_CANCEL);
    });
    ShowFrameOptionsDialog(m_frame, 0);
    EXPECT_TRUE(looked);
}

// Help > Check for Updates from the keyboard with the maker's server out of
// reach: the problem dialog shows its whole link (a long address), inside
// the dialog and on the screen.
TEST_F(LargeText, TheUpdateProblemDialogShowsItsWholeLink) {
    ScopedEnv server("QUORVANE_SERVER_URL", "http://127.0.0.1:1/downloads/video-explorer-and-converter");
    bool looked = false;
    m_onDialog = [&](wxDialog* d) {
        auto* problem = dynamic_cast<CPT_WelcomeToSoftwareUpdate*>(d);
        if (!problem) return static_cast<int>(wxID_CANCEL);
        wxTheApp->CallAfter([&looked, problem] {
            ASSERT_TRUE(PumpUntil([&] { return problem->IsShownOnScreen(); }));
            PumpFor(300ms);
            auto* link = wxDynamicCast(problem->FindWindow(wxids::ToWx(56072)), wxHyperlinkCtrl);
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(link->GetLabel(), "http://127.0.0.1:1/downloads/video-explorer-and-converter/download.htm");
            // As wide as GTK wants it for its text, and all of it inside the
            // dialog, which is all on the screen.
            auto* widget = static_cast<GtkWidget*>(link->GetHandle());
            int least = 0, natural = 0, leastHeight = 0, naturalHeight = 0;
            gtk_widget_get_preferred_width(widget, &least, &natural);
            gtk_widget_get_preferred_height_for_width(widget, gtk_widget_get_allocated_width(widget), &leastHeight,
                                                      &naturalHeight);
            const wxRect shown = link->GetRect();
            EXPECT_GE(shown.width, natural) << "the link is cut";
            EXPECT_GE(gtk_widget_get_allocated_height(widget), naturalHeight) << "the link is cut below";
            EXPECT_GE(shown.width, link->GetTextExtent(link->GetLabel()).x) << "the link is cut";
            EXPECT_LE(shown.GetRight(), problem->GetClientSize().x - 1) << "the link runs out of the dialog";
            EXPECT_TRUE(wxDisplay(0u).GetGeometry().Contains(problem->GetScreenRect()));
            looked = true;
            problem->EndModal(wxID_OK);
        });
        return static_cast<int>(wxID_NONE);
    };
    wxUIActionSimulator sim;
    sim.Char('h', wxMOD_ALT);
    PumpFor(300ms);
    sim.Char('u');
    PumpUntil([&] { return looked; }, 20s);
    EXPECT_TRUE(looked);
    m_onDialog = nullptr;
}
