// The Options dialog with its pages, the start-up dialog and the About box,
// driven as a user would while they are modal.
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/radiobut.h>
#include <wx/listctrl.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/uiaction.h>

#include <functional>

#include "app/settings.h"
#include "app/ui/credits_dlg.h"
#include "app/ui/label.h"
#include "app/ui/mis_edit.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_frame_options.h"
#include "app/ui/options_dialog.h"
#include "app/ui/page_cloaking.h"
#include "app/ui/startup_dlg.h"
#include "app/ui/wx_ids.h"
#include "resources/resource_ids.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using namespace testsupport;

namespace {

template <class T>
T* FindTopLevel() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* t = dynamic_cast<T*>(w)) return t;
    return nullptr;
}

// Runs step once the modal dialog of type T is shown and focused.
template <class T>
void WhenShown(std::function<void(T*)> step) {
    // Queues the step with CallAfter, so it runs once the caller enters the dialog's modal loop:
    // the caller queues the step first, then opens the dialog, whose loop processes the queued
    // call. The step is captured by value because the std::function parameter is gone by the time
    // the call runs.
    wxTheApp->CallAfter([step] {
        T* dlg = nullptr;
        // Polls until a T is a top-level window and is on screen. If none appears, the ASSERT
        // below returns from this lambda only, and the step is skipped.
        PumpUntil([&] {
            dlg = FindTopLevel<T>();
            return dlg && dlg->IsShownOnScreen();
        });
        ASSERT_NE(dlg, nullptr);
        // Gives the dialog a moment to take focus, so the keys and clicks the step sends reach its
        // controls.
        PumpFor(std::chrono::milliseconds(200));
        step(dlg);
    });
}

// Sends one key to whichever window has focus, then pumps so the key's handlers have run before
// the caller checks any state.
void Type(int key, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    PumpFor(std::chrono::milliseconds(200));
}

// What the screen shows at a client point of a window (read back from the
// X server's root window, which holds what Xvfb displays).
wxColour ScreenPixel(wxWindow* window, wxPoint client) {
    const wxPoint p = window->ClientToScreen(client);
    // Grabs a 1 x 1 picture from the root window at the screen point. Bytes 0 to 2 of its pixel
    // are red, green and blue.
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), p.x, p.y, 1, 1);
    if (!shot) return wxNullColour;
    const guchar* px = gdk_pixbuf_get_pixels(shot);
    const wxColour colour(px[0], px[1], px[2]);
    g_object_unref(shot);
    return colour;
}

// How far the screen is from a face picture at the given client points.
int WorstDistance(wxWindow* window, const std::string& picture, std::initializer_list<wxPoint> points) {
    // Returns 1000 if the picture cannot be loaded, which is far above the tests' limit of 6, so a
    // missing picture fails the check. The distance is the sum of the three channel differences,
    // from 0 to 765. For example, shown (250,10,10) against face (255,0,0) gives 5 + 10 + 10 = 25.
    const wxImage face(SourceDir() + "/src/resources/images/" + picture, wxBITMAP_TYPE_PNG);
    if (!face.IsOk()) return 1000;
    int worst = 0;
    for (const wxPoint& p : points) {
        const wxColour shown = ScreenPixel(window, p);
        // Compares the picture's pixel at the same coordinates as the client point, so this holds
        // only while the face is drawn from the window's client origin.
        const int d = std::abs(shown.Red() - face.GetRed(p.x, p.y)) +
                      std::abs(shown.Green() - face.GetGreen(p.x, p.y)) +
                      std::abs(shown.Blue() - face.GetBlue(p.x, p.y));
        worst = std::max(worst, d);
    }
    return worst;
}

// The program started as main starts it, the dialogs of its start answered.
CMainFrame* StartAnswered() {
    // Answers every dialog with OK while the program starts and during the 300 ms pump below. The
    // answerer ends when this function returns, so later dialogs are left for the tests to drive.
    DialogAnswerer answer([](wxDialog*) { return wxID_OK; });
    CMainFrame* frame = StartProgram();
    PumpFor(std::chrono::milliseconds(300));
    return frame;
}

// The Options command of the running program, as its menu item sends it.
bool RunOptionsCommand(CMainFrame* frame) {
    // ProcessEvent handles the command synchronously, so it returns only after the modal Options
    // dialog has closed. It returns whether any handler took the event.
    wxCommandEvent command(wxEVT_MENU, wxids::ToWx(ids::ID_TOOLS_OPTIONS));
    return frame->GetEventHandler()->ProcessEvent(command);
}

}  // namespace

TEST(OptionsDialog, OpeningAtPageFourShowsUpdatesAloneWithPagesInOrder) {
    WhenShown<COptionsDialog>([](COptionsDialog* dlg) {
        COptionsList* list = dlg->GetPageList();
        // Five pages in a fixed order. Selection index 4 is the fifth page, Updates, which is the
        // page asked for below.
        ASSERT_EQ(list->GetCount(), 5);
        const char* titles[] = {"General", "Keyboard", "Themes and Skins", "Cloaking Device", "Updates"};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(list->GetText(i), titles[i]);
        EXPECT_EQ(list->GetSelection(), 4);
        ASSERT_NE(dlg->GetShownPage(), nullptr);
        EXPECT_EQ(dlg->GetShownPage()->m_strCaption, "Updates");
        // Exactly one page child may be visible. A second shown page would mean the pages were not
        // hidden when the dialog opened at index 4.
        int shown = 0;
        for (wxWindow* child : dlg->GetChildren())
            if (dynamic_cast<COptionsPage*>(child) && child->IsShown()) ++shown;
        EXPECT_EQ(shown, 1);
        EXPECT_GE(list->GetItemRect(0).height, 28);
        dlg->OnCancel();
    });
    // Page index 4 is passed in. After OnCancel, the call returns false.
    EXPECT_FALSE(ShowFrameOptionsDialog(nullptr, 4));
}

TEST(OptionsDialog, CancelCopiesNoGeneralValueBackAndOkCopiesThem) {
    // Starts the globals from known values, so the result does not depend on earlier tests or
    // saved settings.
    g_bConfirmExit = true;
    g_bStartup = true;
    g_bLastFolders = 0;
    // SetValue sends no click event, so these expectations hold only if OK reads the controls'
    // state when it closes. Choosing the radio button is what OK turns into g_bLastFolders = 1.
    auto flip = [](COptionsDialog* dlg) {
        auto* confirm = wxDynamicCast(dlg->FindWindow(1002), wxCheckBox);
        auto* startup = wxDynamicCast(dlg->FindWindow(1007), wxCheckBox);
        auto* home = wxDynamicCast(dlg->FindWindow(1008), wxRadioButton);
        // A failed ASSERT returns from flip alone. The caller still cancels or accepts, so the
        // modal loop ends and the test does not hang.
        ASSERT_TRUE(confirm && startup && home);
        confirm->SetValue(false);
        startup->SetValue(false);
        home->SetValue(true);
    };
    WhenShown<COptionsDialog>([&](COptionsDialog* dlg) {
        flip(dlg);
        dlg->OnCancel();
    });
    // Cancel returns false and leaves all three globals as they were set above.
    EXPECT_FALSE(ShowFrameOptionsDialog(nullptr, 0));
    EXPECT_TRUE(g_bConfirmExit);
    EXPECT_TRUE(g_bStartup);
    EXPECT_EQ(g_bLastFolders, 0);

    WhenShown<COptionsDialog>([&](COptionsDialog* dlg) {
        flip(dlg);
        dlg->OnOK();
    });
    // The same changes accepted with OK return true and are copied into the globals.
    EXPECT_TRUE(ShowFrameOptionsDialog(nullptr, 0));
    EXPECT_FALSE(g_bConfirmExit);
    EXPECT_FALSE(g_bStartup);
    EXPECT_EQ(g_bLastFolders, 1);
}

TEST(OptionsDialog, EscInsideAPageCancels) {
    g_bConfirmExit = true;
    WhenShown<COptionsDialog>([](COptionsDialog* dlg) {
        auto* confirm = wxDynamicCast(dlg->FindWindow(1002), wxCheckBox);
        ASSERT_NE(confirm, nullptr);
        confirm->SetValue(false);
        // Focus sits on a control inside a page, so Esc must reach the dialog from that page's
        // child window.
        confirm->SetFocus();
        PumpFor(std::chrono::milliseconds(200));
        Type(WXK_ESCAPE);
        // Ends the dialog by hand, so a failure does not leave the modal loop waiting forever.
        if (dlg->IsModal()) {  // not closed: fail without hanging
            ADD_FAILURE() << "Esc did not close the dialog";
            dlg->OnCancel();
        }
    });
    EXPECT_FALSE(ShowFrameOptionsDialog(nullptr, 0));
    EXPECT_TRUE(g_bConfirmExit);
}

// Enter on a Cloaking check box must apply that page's values, as the page's own OK, while the
// dialog stays open.
TEST(OptionsDialog, EnterOnACloakingCheckBoxRunsThePageOkAndKeepsTheDialogOpen) {
    g_bCloakingDeviceEnable = true;
    g_bCloakingDevicePrompt = true;
    g_nCloakingTransparencyValue = 75;
    WhenShown<COptionsDialog>([](COptionsDialog* dlg) {
        auto* page = dynamic_cast<CPageCloaking*>(dlg->GetShownPage());
        ASSERT_NE(page, nullptr);
        // The prompt box has resource id 41029, so it is found by its converted wx id. The edit
        // has id 1000 directly.
        auto* prompt = wxDynamicCast(page->FindWindow(wxids::ToWx(41029)), wxCheckBox);
        auto* edit = page->FindWindow(1000);
        ASSERT_TRUE(prompt && edit);
        // ChangeValue sets the text without a change event, so the 40 reaches the global only when
        // the page reads its controls on Enter.
        wxDynamicCast(edit, wxTextCtrl)->ChangeValue("40");
        prompt->SetValue(false);
        prompt->SetFocus();
        PumpFor(std::chrono::milliseconds(200));
        Type(WXK_RETURN);
        EXPECT_TRUE(dlg->IsModal());
        EXPECT_FALSE(prompt->GetValue());  // not toggled by the key
        EXPECT_FALSE(g_bCloakingDevicePrompt);
        EXPECT_EQ(g_nCloakingTransparencyValue, 40);
        dlg->OnCancel();
    });
    // Page index 3 is Cloaking Device, the page cast to CPageCloaking above.
    EXPECT_FALSE(ShowFrameOptionsDialog(nullptr, 3));
}

TEST(StartupDialog, UncheckedAndClosedAnyWayTurnsTheDialogOff) {
    const std::vector<std::function<void(CStartupDlg*)>> closes = {
        [](CStartupDlg*) { Type(WXK_RETURN); },                // Continue (default button)
        [](CStartupDlg*) { Type(WXK_ESCAPE); },                // Esc
        [](CStartupDlg* dlg) { dlg->Close(); },                // the close box
    };
    // Each way of closing is tried on a fresh start: g_bStartup is set back on so the dialog shows
    // again.
    for (size_t i = 0; i < closes.size(); ++i) {
        g_bStartup = true;
        // i is captured by value. closes is captured by reference, which is fine because
        // ShowStartupDialogIfWanted runs the modal loop before this iteration ends.
        WhenShown<CStartupDlg>([&, i](CStartupDlg* dlg) {
            EXPECT_TRUE(dlg->m_chkShow->GetValue());
            dlg->m_chkShow->SetValue(false);
            // Focus goes to the OK button, so Enter presses Continue rather than toggling the
            // check box.
            dlg->FindWindow(wxID_OK)->SetFocus();
            PumpFor(std::chrono::milliseconds(100));
            closes[i](dlg);
            if (dlg->IsModal()) {
                ADD_FAILURE() << "way " << i << " did not close the dialog";
                // Ends the dialog by hand when this way of closing failed, so the loop does not
                // hang.
                dlg->EndModal(wxID_CANCEL);
            }
        });
        ShowStartupDialogIfWanted();
        EXPECT_FALSE(g_bStartup) << "way " << i;
        // Not shown at the next start: nothing modal appears.
        bool shown = false;
        // The queued check runs inside a startup dialog's modal loop if one opens, or in the pump
        // below if none does. It ends any dialog it finds, so the test cannot block.
        wxTheApp->CallAfter([&] {
            if (auto* d = FindTopLevel<CStartupDlg>(); d && d->IsModal()) {
                shown = true;
                d->EndModal(wxID_OK);
            }
        });
        ShowStartupDialogIfWanted();
        PumpFor(std::chrono::milliseconds(100));
        EXPECT_FALSE(shown);
    }
}

TEST(AboutBox, CreditsRollRunsAndEveryFaceSwitchOrCloseEndsItsThread) {
    bool ran = false;
    WhenShown<CCreditsDlg>([&](CCreditsDlg* dlg) {
        // The first press swaps to the credits face and starts the roll. The second press stops it
        // and brings the version label back. The third press starts it again.
        dlg->OnCreditsButton();
        EXPECT_TRUE(dlg->IsShowingCredits());
        EXPECT_TRUE(dlg->IsCreditsRunning());
        EXPECT_FALSE(dlg->m_lblVersion->IsShown());
        // At least one painted frame shows that the roll is really drawing, not just flagged as
        // running.
        EXPECT_TRUE(PumpUntil([&] { return dlg->PaintedFrames() > 0; }));
        dlg->OnCreditsButton();
        EXPECT_FALSE(dlg->IsCreditsRunning());
        EXPECT_TRUE(dlg->m_lblVersion->IsShown());
        dlg->OnCreditsButton();
        EXPECT_TRUE(dlg->IsCreditsRunning());
        ran = true;
        dlg->Close();  // while the roll runs
    });
    ShowAboutBox(nullptr);
    EXPECT_TRUE(ran);
    EXPECT_EQ(FindTopLevel<CCreditsDlg>(), nullptr);
}

TEST(AboutBox, EachFaceShowsItsPictureAndTheRollKeepsTheCreditsPictureAroundIt) {
    bool ran = false;
    WhenShown<CCreditsDlg>([&](CCreditsDlg* dlg) {
        // The close mark, the border and the background: dark or coloured in
        // both pictures, white on a face without its picture.
        EXPECT_LE(WorstDistance(dlg, "about_face.png", {{55, 55}, {150, 300}, {5, 200}, {295, 20}}), 6);
        dlg->OnCreditsButton();
        // Waits for more than two frames, so the roll has drawn before the credits picture is
        // compared.
        ASSERT_TRUE(PumpUntil([&] { return dlg->PaintedFrames() > 2; }));
        // Outside the view and in its top band, where the roll is hidden.
        EXPECT_LE(WorstDistance(dlg, "credits_face.png", {{55, 55}, {5, 200}, {295, 20}, {150, 12}, {250, 100}}),
                  6);
        // Back on the about face, its picture must show again once the stopped roll has been
        // repainted over.
        dlg->OnCreditsButton();
        PumpFor(std::chrono::milliseconds(200));
        EXPECT_LE(WorstDistance(dlg, "about_face.png", {{55, 55}, {150, 300}}), 6);
        ran = true;
        dlg->EndModal(wxID_OK);
    });
    ShowAboutBox(nullptr);
    EXPECT_TRUE(ran);
}

TEST(OptionsDialog, EnterOnTheGeneralPageThenCancelKeepsTheTogglePrompt) {
    CMainFrame* frame = StartAnswered();
    ASSERT_NE(frame, nullptr);
    g_bShowTogglePrompt = true;
    WhenShown<COptionsDialog>([](COptionsDialog* dlg) {
        auto* toggle = wxDynamicCast(dlg->FindWindow(1010), wxCheckBox);
        ASSERT_NE(toggle, nullptr);
        // x = 8 lands on the square of the check box, not its label, so the click toggles it off.
        ClickAt(toggle, wxPoint(8, toggle->GetSize().y / 2));  // the box itself
        EXPECT_FALSE(toggle->GetValue());
        // Enter with the check box focused must leave the dialog open. Cancel then closes it.
        Type(WXK_RETURN);  // Enter inside the page, the check box focused
        EXPECT_TRUE(dlg->IsModal());
        ClickAt(dlg->FindWindow(wxID_CANCEL));
        if (dlg->IsModal()) {
            ADD_FAILURE() << "Cancel did not close the dialog";
            dlg->OnCancel();
        }
    });
    // Opens the dialog through the menu command, as a user would. The call returns after the step
    // closes it.
    RunOptionsCommand(frame);
    // Opened again, the page shows the prompt still on.
    bool shown = false;
    WhenShown<COptionsDialog>([&](COptionsDialog* dlg) {
        auto* toggle = wxDynamicCast(dlg->FindWindow(1010), wxCheckBox);
        ASSERT_NE(toggle, nullptr);
        shown = true;
        // The box reads on again, which shows that neither Enter nor Cancel left
        // g_bShowTogglePrompt off.
        EXPECT_TRUE(toggle->GetValue());
        dlg->OnCancel();
    });
    RunOptionsCommand(frame);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(g_bShowTogglePrompt);
    frame->Destroy();
}

TEST(OptionsDialog, CloakingSpinStepsFromWhereTheSliderLeftTheNumber) {
    CMainFrame* frame = StartAnswered();
    ASSERT_NE(frame, nullptr);
    g_bCloakingDeviceEnable = true;
    g_nCloakingTransparencyValue = 75;
    g_nCloakingWaitValue = 5;
    WhenShown<COptionsDialog>([](COptionsDialog* dlg) {
        auto* page = dynamic_cast<CPageCloaking*>(dlg->GetShownPage());
        ASSERT_NE(page, nullptr);
        wxSlider* slider = page->m_wndSlider;
        wxSpinButton* spin = page->m_wndTransparencySpin;
        // Drag the thumb (at 75) towards the left third of the slider.
        wxUIActionSimulator sim;
        const wxSize sz = slider->GetSize();
        const int y = sz.y / 2;
        int thumb = 0;
        // Finds the thumb as the last x where x*100/width is at most 75, which assumes the slider
        // spans 0 to 100 linearly across its width. For example, with width 200: x = 151 gives 75
        // and x = 152 gives 76, so the thumb is at 151.
        for (int x = 0; x < sz.x; ++x) thumb = x * 100 / sz.x <= 75 ? x : thumb;
        sim.MouseMove(slider->ClientToScreen(wxPoint(thumb, y)));
        PumpFor(std::chrono::milliseconds(100));
        sim.MouseDown();
        // Drags left in 8-pixel steps down to 35% of the width, pumping between moves so each move
        // arrives as motion. With width 200, the drag runs 151, 143, and so on down to 71.
        for (int x = thumb; x >= sz.x * 35 / 100; x -= 8) {
            sim.MouseMove(slider->ClientToScreen(wxPoint(x, y)));
            PumpFor(std::chrono::milliseconds(30));
        }
        sim.MouseUp();
        PumpFor(std::chrono::milliseconds(250));
        // The edit's leading number must equal the slider's value. Below 60 proves the drag moved
        // the slider away from 75.
        const int left = LeadingDecimal(page->m_editTransparency->GetValue());
        EXPECT_EQ(left, slider->GetValue());
        ASSERT_LT(left, 60) << "the drag did not move the slider";

        // "+" of the transparency spin, then "-" of the wait spin.
        const wxSize spinSize = spin->GetSize();
        // A spin wider than tall is horizontal, so its right quarter is "+"; a vertical spin has
        // "+" in its top quarter. The result must be left + 1, not 76, which shows the spin steps
        // from the slider's number.
        ClickAt(spin, spinSize.x > spinSize.y ? wxPoint(spinSize.x * 3 / 4, spinSize.y / 2)
                                              : wxPoint(spinSize.x / 2, spinSize.y / 4));
        EXPECT_EQ(page->m_editTransparency->GetValue(), wxString::Format("%d", left + 1));
        EXPECT_EQ(slider->GetValue(), left + 1);

        page->m_editWait->SetFocus();
        page->m_editWait->SelectAll();
        PumpFor(std::chrono::milliseconds(100));
        wxUIActionSimulator().Text("42");
        PumpFor(std::chrono::milliseconds(200));
        wxSpinButton* wait = page->m_wndWaitSpin;
        const wxSize waitSize = wait->GetSize();
        // "-" is the left quarter, or the bottom quarter if the spin is vertical. It must step
        // from the typed 42 down to 41.
        ClickAt(wait, waitSize.x > waitSize.y ? wxPoint(waitSize.x / 4, waitSize.y / 2)
                                              : wxPoint(waitSize.x / 2, waitSize.y * 3 / 4));
        EXPECT_EQ(page->m_editWait->GetValue(), "41");
        ClickAt(dlg->FindWindow(wxID_OK));
        if (dlg->IsModal()) {
            ADD_FAILURE() << "OK did not close the dialog";
            dlg->OnOK();
        }
    });
    // Opens at page 3, Cloaking. Because left is below 60, the accepted value left + 1 is at most
    // 60.
    frame->ShowOptionsDialog(3);
    EXPECT_LT(g_nCloakingTransparencyValue, 61);
    EXPECT_EQ(g_nCloakingWaitValue, 41);
    frame->Destroy();
}

TEST(OptionsDialog, SkinListColumnsEachTakeHalfTheList) {
    WhenShown<COptionsDialog>([](COptionsDialog* dlg) {
        // Page 2 is Themes and Skins, whose list has id 1000. Each column must be half the client
        // width, within 1 pixel for odd widths. A width above 250 keeps the check meaningful.
        auto* list = wxDynamicCast(dlg->GetShownPage()->FindWindow(1000), wxListCtrl);
        ASSERT_NE(list, nullptr);
        const int width = list->GetClientSize().x;
        EXPECT_GT(width, 250);
        EXPECT_NEAR(list->GetColumnWidth(0), width / 2, 1);
        EXPECT_NEAR(list->GetColumnWidth(1), width / 2, 1);
        dlg->OnCancel();
    });
    EXPECT_FALSE(ShowFrameOptionsDialog(nullptr, 2));
}
