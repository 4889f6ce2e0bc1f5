/*
 * GUI tests for the conversion windows: the conversion-settings pane on its own, the
 * batch-conversion dialog, the three small settings dialogs, and the pane inside the fully started
 * program. Each batch test swaps in callbacks (m_settings, m_targetName, m_convert,
 * m_stopConversion) for the real conversion work, so it can script failures, retries and cancels
 * and record what the dialog asked for. Modal dialogs are driven from inside their own loops,
 * either through idle handlers or through the WhenActive timer helper, which also presses keys and
 * clicks with wxUIActionSimulator. Several tests read and write the shared application profile, so
 * the settings they store carry over between tests in one run.
 */
#include <gtest/gtest.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/uiaction.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/propgrid/manager.h>

#include <functional>
#include <utility>

#include "app/ui/main_frame.h"
#include "conversion/batch_runner.h"
#include "conversion/ui/batch_convert_dlg.h"
#include "conversion/ui/conv_prop_dlg.h"
#include "conversion/ui/custom_video_bitrate_dlg.h"
#include "conversion/ui/save_settings_dlg.h"
#include "conversion/ui/video_size_dlg.h"
#include "conversion/ui/conversion_properties.h"
#include "conversion/ui/conv_ui_services.h"
#include "conversion/ui/format_combo.h"
#include "platform/profile_store.h"
#include "support/format_rows_fixture.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_screen.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using conv::ConvItem;

namespace {

// The five items that the first test expects to become read-only together on row 9 and editable
// together on row 21.
const ConvItem kItems[] = {ConvItem::Size, ConvItem::VideoBitrate, ConvItem::FrameRate, ConvItem::SampleRate,
                           ConvItem::AudioBitrate};

TEST(ConversionPane, SuperFastRowMakesTheFiveItemsReadOnlyAndAnotherRowEditable) {
    // Installed before the pane is built, so the rows selected below come from the fixture.
    testsupport::InstallFormatRowFixture();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "pane", wxDefaultPosition, wxSize(300, 320));
    auto* holder = new CConversionProperties(frame);
    frame->Show();
    // The pane's dialog appears only after events are processed, so events are pumped until
    // GetDialog is non-null; the ASSERT ends the test if that never happens.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return holder->GetDialog() != nullptr; }));
    CConvPropDlg* dlg = holder->GetDialog();
    // The dialog the holder owns is also the one published through the global g_pConvPropDlg.
    EXPECT_EQ(g_pConvPropDlg, dlg);
    EXPECT_EQ(dlg->ItemProperty(ConvItem::VideoBitrate)->GetValueAsString(), "Highest");  // fresh start: MP4

    // Row 9 sets each of the five items to "Original (No Change)" and locks it.
    dlg->SelectFormatRow(9);
    for (ConvItem item : kItems) {
        wxPGProperty* p = dlg->ItemProperty(item);
        EXPECT_TRUE(p->HasFlag(wxPG_PROP_READONLY)) << p->GetLabel();
        EXPECT_EQ(p->GetValueAsString(), "Original (No Change)") << p->GetLabel();
    }
    // The chosen row is written to the profile at once; the default of -1 makes a missing key fail
    // the check instead of matching.
    EXPECT_EQ(AppProfile().GetProfileInt("MainFrame", "convFormatSelected", -1), 9);

    // Leaving row 9 unlocks the items again, and row 21's values reach both the grid (size
    // 1024x768) and the settings struct (audio bitrate "320").
    dlg->SelectFormatRow(21);
    for (ConvItem item : kItems) EXPECT_FALSE(dlg->ItemProperty(item)->HasFlag(wxPG_PROP_READONLY));
    EXPECT_EQ(dlg->ItemProperty(ConvItem::Size)->GetValueAsString(), "1024x768");
    EXPECT_EQ(dlg->GetConversionSettings().strAudioBitrate, "320");

    // Destroy is deferred, so events are pumped briefly to let the frame be deleted before the
    // next test starts.
    frame->Destroy();
    testsupport::PumpFor(std::chrono::milliseconds(50));
}

TEST(BatchDialog, TwoFilesRunToConversionCompleteWithBothRowsCompleted) {
    testsupport::TempDir dir;
    const std::string a = dir.write("in/clip one.flv", "x");
    // The space in the first name and the '|' in this one check that such names survive into
    // target paths and list rows.
    const std::string b = dir.write("in/b|c.flv", "x");
    const std::string out = dir.file("out");

    CBatchConvert dlg;
    // Sources are joined with ';'. The trailing ';' must not add a third row, which the ASSERT on
    // two items below confirms.
    dlg.m_strSourceFiles = a + ";" + b + ";";
    dlg.m_strOutputFolder = out;
    // Filling the settings and returning true lets the batch go on to its attempts.
    dlg.m_settings = [](CONVERSIONSETTINGS& s) {
        s.nFormat = 4;
        return true;
    };
    // Replaces the last extension, e.g. "clip one.flv" becomes "clip one.mp4"; the expected
    // attempts show the dialog then joins this name to the output folder.
    dlg.m_targetName = [](int, const std::string& name) { return name.substr(0, name.rfind('.')) + ".mp4"; };
    std::vector<std::string> attempts;
    // Stands in for one conversion attempt. It records the target, with " retry" appended on a
    // retry, and reports progress through the view.
    dlg.m_convert = [&](const conv::ConvAttempt& at, const CONVERSIONSETTINGS& s, IBatchView& view) {
        attempts.push_back(at.target + (at.retry ? " retry" : ""));
        EXPECT_EQ(s.nFormat, 4);
        view.SetRowState(at.source, CConvRecord::kIconPending, "50%", 50);
        view.PumpEvents();
        // Failing the first attempt of file a makes the dialog retry it once, which gives the
        // three attempts expected below.
        if (at.source == a && !at.retry) return conv::kFailed;  // the first file needs its retry
        view.SetRowState(at.source, CConvRecord::kIconCompleted, "Completed", 0);
        return conv::kConverted;
    };

    wxString title, remainingLabel;
    std::vector<std::string> captions;
    // ShowModal blocks, so the state is read from an idle handler once the batch is done while the
    // dialog is still modal, and the handler then ends the loop itself. Skip keeps other idle
    // handling running.
    dlg.Bind(wxEVT_IDLE, [&](wxIdleEvent& e) {
        e.Skip();
        if (!dlg.IsBatchDone() || !dlg.IsModal()) return;
        title = dlg.GetTitle();
        remainingLabel = dlg.RemainingText()->GetLabel();
        for (const auto& r : dlg.Conversions()) captions.push_back(r.m_progress.GetCaption());
        dlg.EndModal(wxID_OK);
    });
    dlg.ShowModal();

    EXPECT_EQ(title, "Conversion Complete");
    EXPECT_EQ(remainingLabel, "2");
    EXPECT_EQ(captions, (std::vector<std::string>{"Completed", "Completed"}));
    EXPECT_EQ(attempts, (std::vector<std::string>{out + "/clip one.mp4", out + "/clip one.mp4 retry",
                                                  out + "/b|c.mp4"}));
    ASSERT_EQ(dlg.ConversionsList()->GetItemCount(), 2);
    // Column 1 of row 1 holds the second source's bare file name, without its folder.
    EXPECT_EQ(dlg.ConversionsList()->GetTextValue(1, 1).utf8_string(), "b|c.flv");
    // A failure that a retry later fixed leaves no error behind.
    EXPECT_TRUE(dlg.Errors().empty());
}

TEST(BatchDialog, CancelDuringAnAttemptStopsItAndEndsTheDialogWithoutARetry) {
    CBatchConvert dlg;
    dlg.m_strSourceFiles = "/in/a.flv;/in/b.flv";
    dlg.m_strOutputFolder = "/nowhere";
    dlg.m_settings = [](CONVERSIONSETTINGS&) { return true; };
    int stops = 0, attempts = 0;
    dlg.m_stopConversion = [&] { ++stops; };
    dlg.m_convert = [&](const conv::ConvAttempt&, const CONVERSIONSETTINGS&, IBatchView& view) {
        ++attempts;
        // ProcessEvent delivers the Cancel click synchronously, so the cancel arrives while this
        // attempt is still running.
        wxCommandEvent click(wxEVT_BUTTON, dlg.CancelButton()->GetId());
        dlg.CancelButton()->GetEventHandler()->ProcessEvent(click);
        view.PumpEvents();
        return conv::kFailed;
    };
    // Cancel ends the dialog with one attempt and one stop: no retry of a and no attempt on b.
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(stops, 1);
}

// The batch starts as soon as the dialog is drawn: the first attempt finds
// the dialog on screen with its headline, and a real click on Cancel stops
// that attempt and ends the dialog without a second one.
TEST(BatchDialog, ABatchStartedAtOnceIsDrawnFirstAndCancelStopsIt) {
    // Real drawing and real clicks need a running window manager.
    ASSERT_TRUE(testsupport::StartWindowManager());
    CBatchConvert dlg;
    dlg.m_strSourceFiles = "/in/a.flv;/in/b.flv";
    dlg.m_strOutputFolder = "/nowhere";
    dlg.m_settings = [](CONVERSIONSETTINGS&) { return true; };
    int attempts = 0, stops = 0, headlinePixels = -1;
    bool shownAtStart = false;
    dlg.m_stopConversion = [&] { ++stops; };
    dlg.m_convert = [&](const conv::ConvAttempt&, const CONVERSIONSETTINGS&, IBatchView& view) {
        if (++attempts == 1) {
            shownAtStart = dlg.IsShownOnScreen();
            // Grabs window 1006 and counts pixels whose channels are all below 90. More than 20
            // dark pixels means its text was already drawn when the first attempt began.
            headlinePixels = testsupport::CountPixels(testsupport::GrabWindow(dlg.FindWindow(1006)), [](const wxColour& c) {
                return c.Red() < 90 && c.Green() < 90 && c.Blue() < 90;
            });
            // A simulated mouse click goes through the event queue, so it is handled only while
            // the attempt below pumps events.
            testsupport::ClickAt(dlg.CancelButton());
        }
        // The attempt runs until it is stopped (or gives up after a while).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Pumps every 20 ms so the click can be handled, and stops once the stop callback has run.
        // The 10-second limit keeps a cancel that never arrives from hanging the test.
        while (stops == 0 && std::chrono::steady_clock::now() < until) {
            view.PumpEvents();
            wxMilliSleep(20);
        }
        return conv::kFailed;
    };
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(shownAtStart);
    EXPECT_GT(headlinePixels, 20);
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(stops, 1);
}

TEST(BatchDialog, MoreAndLessInformationExpandAndCollapse) {
    CBatchConvert dlg;
    dlg.Show();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return dlg.IsShownOnScreen(); }));
    // Collapsing first gives a known start of 230 pixels high, whatever the stored state was.
    dlg.ShowDetails(false);
    EXPECT_FALSE(dlg.IsExpanded());
    EXPECT_EQ(dlg.GetSize().y, 230);
    // The user clicks the text and the picture beside it.
    auto* more = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByLabel("More Information", &dlg));
    auto* less = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByLabel("Less Information", &dlg));
    ASSERT_TRUE(more && less);
    testsupport::ClickAt(more);
    // The click is handled through the event queue, so the state is polled for up to 3 s.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return dlg.IsExpanded(); }, std::chrono::seconds(3)));
    EXPECT_EQ(dlg.GetSize().y, 398);
    // Expanding grows the dialog from 230 to 398 pixels and moves Cancel from y 165 down to 337.
    EXPECT_EQ(dlg.CancelButton()->GetPosition(), wxPoint(315, 337));
    testsupport::ClickAt(less);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !dlg.IsExpanded(); }, std::chrono::seconds(3)));
    EXPECT_EQ(dlg.GetSize().y, 230);
    EXPECT_EQ(dlg.CancelButton()->GetPosition(), wxPoint(315, 165));
    dlg.Hide();
}

// Runs `action` once `dialog` is the active window (checked on a timer, so
// also inside its modal loop).
void WhenActive(wxDialog* dialog, std::function<void()> action) {
    // Polls every 50 ms. Timers fire inside a modal loop too, so this works while ShowModal blocks
    // the caller.
    auto* timer = new wxTimer;
    // The mutable counter ticks once for each poll that finds the dialog shown but without focus.
    timer->Bind(wxEVT_TIMER, [timer, dialog, action, ticks = 0](wxTimerEvent&) mutable {
        if (!dialog->IsShownOnScreen()) return;
        wxWindow* focus = wxWindow::FindFocus();
        if (!focus || wxGetTopLevelParent(focus) != dialog) {
            // Not given the focus by the window manager: the user clicks its title bar.
            if (++ticks % 10 == 0) {
                const wxRect r = dialog->GetScreenRect();
                wxUIActionSimulator sim;
                sim.MouseMove(r.x + r.width / 2, r.y - 8);
                sim.MouseClick();
            }
            return;
        }
        // Stopped before the action runs, because the action may pump events and this handler must
        // not run again from within it.
        timer->Stop();
        action();
        // The timer is still inside its own handler here, so its deletion is deferred with
        // CallAfter.
        wxTheApp->CallAfter([timer] { delete timer; });
        // A dialog that ignored the key ends after a while with an answer no
        // key gives.
        wxWeakRef<wxDialog> d(dialog);
        auto* giveUp = new wxTimer;
        giveUp->Bind(wxEVT_TIMER, [giveUp, d](wxTimerEvent&) {
            // wxID_ABORT is never what the tested keys produce, so a dialog that ignored the key
            // fails the expected answer instead of hanging the run.
            if (d && d->IsModal()) d->EndModal(wxID_ABORT);
            wxTheApp->CallAfter([giveUp] { delete giveUp; });
        });
        // Fires once, 3 s after the action.
        giveUp->StartOnce(3000);
    });
    timer->Start(50);
}

// Enter in the batch dialog, with the focus on "Close this dialog when
// conversion completes": pressed after the batch, the dialog closes; pressed
// while a file converts, the batch runs on and the dialog closes at its end.
// Neither press ticks the box or changes its stored setting.
TEST(BatchDialog, EnterClosesTheDialogOnceTheBatchIsOverAndLeavesTheCheckBoxAlone) {
    ASSERT_TRUE(testsupport::StartWindowManager());
    for (const bool duringTheBatch : {false, true}) {
        SCOPED_TRACE(duringTheBatch ? "Enter during the batch" : "Enter after the batch");
        // Reset on each pass, so the final check shows that the Enter press itself did not store
        // anything.
        AppProfile().WriteProfileInt("MainFrame", "CloseOnComplete", 0);
        CBatchConvert dlg;
        dlg.m_strSourceFiles = "/in/a.flv;/in/b.flv";
        dlg.m_strOutputFolder = "/nowhere";
        dlg.m_settings = [](CONVERSIONSETTINGS&) { return true; };
        // Window 1013 must be a checkbox. The test's description names it as "Close this dialog
        // when conversion completes".
        wxCheckBox* box = dynamic_cast<wxCheckBox*>(dlg.FindWindow(1013));
        ASSERT_NE(box, nullptr);
        // The user ticks the box and unticks it again, so the focus is there,
        // and presses Enter.
        const auto tickTwiceAndEnter = [&] {
            testsupport::PumpUntil([&] { return dlg.IsActive(); }, std::chrono::seconds(5));
            for (int i = 0; i < 2; ++i) {
                testsupport::ClickAt(box);
                testsupport::PumpFor(std::chrono::milliseconds(150));
            }
            wxUIActionSimulator().Char(WXK_RETURN);
            testsupport::PumpFor(std::chrono::milliseconds(300));
        };
        int stops = 0;
        std::vector<std::string> converted;
        dlg.m_stopConversion = [&] { ++stops; };
        dlg.m_convert = [&](const conv::ConvAttempt& at, const CONVERSIONSETTINGS&, IBatchView& view) {
            // In the "during" pass, Enter is pressed inside the first attempt, before anything has
            // been recorded, so it lands while a file converts.
            if (duringTheBatch && converted.empty()) tickTwiceAndEnter();
            view.PumpEvents();
            converted.push_back(at.source);
            return conv::kConverted;
        };
        // In the "after" pass, Enter waits up to 5 s for the batch to finish. In the "during" pass
        // this action does nothing.
        WhenActive(&dlg, [&] {
            if (duringTheBatch) return;
            testsupport::PumpUntil([&] { return dlg.IsBatchDone(); }, std::chrono::seconds(5));
            tickTwiceAndEnter();
        });
        EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);  // the dialog's own end, not the test's give-up
        EXPECT_EQ(converted, (std::vector<std::string>{"/in/a.flv", "/in/b.flv"}));
        // No stop was requested: Enter during a conversion does not cancel it, and both files
        // still convert.
        EXPECT_EQ(stops, 0);
        EXPECT_EQ(dlg.GetTitle(), "Conversion Complete");
        EXPECT_FALSE(box->GetValue());
        EXPECT_EQ(AppProfile().GetProfileInt("MainFrame", "CloseOnComplete", -1), 0);
    }
}

TEST(ConversionDialogs, EnterAcceptsAndEscCancels) {
    ASSERT_TRUE(testsupport::StartWindowManager());
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(300, 200));
    owner->Show();
    testsupport::PumpUntil([&] { return owner->IsActive(); });
    // Each entry gives a factory for a dialog, its expected title, and text to type before the
    // key.
    const struct {
        const char* name;
        std::function<wxDialog*()> make;
        const char* typed;  // into the focused field first
    } dialogs[] = {
        {"Save Current Settings", [&] { return new CSaveSettings(owner); }, "Night clips"},
        {"Custom Video Size", [&] {
             // Starts with a width of 320 and a height of 240 already filled in.
             auto* d = new CVideoSize(owner);
             d->m_strWidth = "320";
             d->m_strHeight = "240";
             return static_cast<wxDialog*>(d);
         }, ""},
        {"Custom Video Bitrate", [&] { return new CPT_CustomVideoBitrate(owner); }, ""},
    };
    for (const auto& d : dialogs) {
        for (const int key : {WXK_RETURN, WXK_ESCAPE}) {
            SCOPED_TRACE(std::string(d.name) + (key == WXK_RETURN ? " Enter" : " Esc"));
            wxDialog* dialog = d.make();
            EXPECT_EQ(dialog->GetTitle(), d.name);
            const std::string typed = d.typed;
            // Runs from the timer once the dialog is active. Enter is expected to return wxID_OK
            // and Esc wxID_CANCEL.
            WhenActive(dialog, [typed, key] {
                wxUIActionSimulator sim;
                if (!typed.empty()) sim.Text(typed.c_str());
                // The pause lets the typed text reach the field before the key is pressed.
                testsupport::PumpFor(std::chrono::milliseconds(200));
                sim.Char(key);
            });
            const int answer = dialog->ShowModal();
            EXPECT_EQ(answer, key == WXK_RETURN ? wxID_OK : wxID_CANCEL);
            // The typed name is checked only when the dialog was accepted.
            if (auto* save = dynamic_cast<CSaveSettings*>(dialog); save && answer == wxID_OK) {
                EXPECT_EQ(save->m_strName, "Night clips");
            }
            // Each dialog is destroyed and events are pumped so it is gone before the next one
            // opens.
            dialog->Destroy();
            testsupport::PumpFor(std::chrono::milliseconds(50));
        }
    }
    owner->Destroy();
    testsupport::PumpFor(std::chrono::milliseconds(50));
}

}  // namespace

// --- The pane as the started program shows it --------------------------------

namespace {

// Columns of `image` holding a pixel that `pred` accepts: first and last, or
// {-1, -1} for none.
std::pair<int, int> ColumnSpan(const wxImage& image, const std::function<bool(int, int, int)>& pred) {
    // Scans columns left to right and stops each column at its first matching pixel. first is set
    // once and last moves to each later matching column, e.g. matches in columns 3 and 7 only give
    // {3, 7}.
    int first = -1, last = -1;
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = 0; y < image.GetHeight(); ++y)
            if (pred(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

}  // namespace

// The whole program started, with its conversion-settings pane; closed
// again after each test, also after a failed one.
class ConversionPaneOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        frame = testsupport::StartProgram();
        ASSERT_NE(frame, nullptr);
        // The pane exists only after the program has processed events, so events are pumped until
        // it appears.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return frame->m_convProperties->GetDialog() != nullptr; }));
        pane = frame->m_convProperties->GetDialog();
    }
    void TearDown() override {
        // Looks the main frame up again instead of using frame, and destroys it only if one is
        // still open.
        if (CMainFrame* open = GetMainFrame()) open->Destroy();
        testsupport::PumpFor(std::chrono::milliseconds(50));
    }

    // Built with a callback that returns wxID_OK for any dialog it is given; it lives as long as
    // each test.
    testsupport::DialogAnswerer ok{[](wxDialog*) { return wxID_OK; }};
    CMainFrame* frame = nullptr;
    CConvPropDlg* pane = nullptr;
};

TEST_F(ConversionPaneOnScreen, ProfileRowIsReadableAndFormatHintsClearTheirNames) {
    testsupport::PumpFor(std::chrono::milliseconds(300));

    // The profile box is as high as the toolkit draws a box for its font,
    // and its row fits in the pane.
    wxChoice* profiles = pane->ProfileBox();
    EXPECT_GE(profiles->GetSize().y, profiles->GetBestSize().y);
    // At least 6 pixels taller than one line of the box's font.
    EXPECT_GE(profiles->GetSize().y, profiles->GetCharHeight() + 6);
    EXPECT_LE(profiles->GetRect().GetBottom(), pane->GetClientSize().y);
    // "Save Settings" shows its label: the button is as wide as label and
    // icon need, and text is drawn right of the icon.
    auto* save = dynamic_cast<wxButton*>(pane->FindWindow(1004));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->GetLabel(), "Save Settings");
    EXPECT_GE(save->GetSize().x, save->GetBestSize().x);
    // At least 16 pixels wider than the label text alone.
    EXPECT_GE(save->GetSize().x, save->GetTextExtent("Save Settings").x + 16);
    const wxImage button = testsupport::GrabWindow(save);
    // The right half of the button, minus a 4-pixel edge. More than 20 pixels whose channels sum
    // below 240 means label text is drawn right of the icon.
    const wxImage labelPart = button.GetSubImage(wxRect(button.GetWidth() / 2, 0, button.GetWidth() / 2 - 4,
                                                        button.GetHeight()));
    EXPECT_GT(testsupport::CountPixels(labelPart, [](const wxColour& c) { return c.Red() + c.Green() + c.Blue() < 240; }),
              20);

    // The grey hint of a format row begins after the row's name: drawn as a
    // selected row (name in dark red, hint grey) they do not overlap.
    CFormatCombo* box = pane->FormatBox();
    for (int row : {16, 18, 19, 21, 29, 33, 34}) {
        wxBitmap bitmap(420, 20);
        {
            wxMemoryDC dc(bitmap);
            dc.SetFont(box->GetFont());
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            // Draws the row into an off-screen bitmap as the selected row of the control, so its
            // name and hint colours can be measured.
            box->OnDrawItem(dc, wxRect(0, 0, 420, 20), row, wxODCB_PAINTING_SELECTED | wxODCB_PAINTING_CONTROL);
        }
        wxImage image = bitmap.ConvertToImage();
        // The first 20 columns are skipped.
        image = image.GetSubImage(wxRect(20, 0, 400, 20));  // right of the icon
        // Name pixels are reddish: red more than 4 above green, with green equal to blue. Hint
        // pixels are pure grey darker than 200.
        const auto name = ColumnSpan(image, [](int r, int g, int b) { return r > g + 4 && g == b; });
        const auto hint = ColumnSpan(image, [](int r, int g, int b) { return r == g && g == b && r < 200; });
        ASSERT_GE(name.first, 0) << row;
        ASSERT_GE(hint.first, 0) << row;
        // The hint's first column must lie right of the name's last column.
        EXPECT_GT(hint.first, name.second) << box->GetString(row);
    }
}

TEST_F(ConversionPaneOnScreen, TheChosenItemsDescriptionShowsBelowTheGrid) {
    testsupport::PumpFor(std::chrono::milliseconds(300));

    const struct {
        conv::ConvItem item;
        const char* description;
    } items[] = {
        {ConvItem::Size, "The width x height of the video measured in pixels."},
        {ConvItem::AudioBitrate, "The number of bits used to represent the audio data for each second of playback."},
    };
    for (const auto& it : items) {
        // The rectangle of that item's row. The click lands 20 pixels in from its left, at half
        // its height.
        const wxRect row = pane->Grid()->GetPropertyRect(pane->ItemProperty(it.item), pane->ItemProperty(it.item));
        testsupport::ClickAt(pane->Grid(), wxPoint(row.x + 20, row.y + row.height / 2));
        // Shown in the grid's help area, inside the pane, below the rows.
        wxStaticText* shown = nullptr;
        // Looks for a shown static text in the grid manager whose label, with line breaks turned
        // into spaces, equals the description.
        testsupport::PumpUntil([&] {
            for (wxWindow* w : pane->GridManager()->GetChildren())
                if (auto* text = dynamic_cast<wxStaticText*>(w); text && text->IsShownOnScreen()) {
                    wxString label = text->GetLabel();  // as wrapped into the area
                    label.Replace("\n", " ");
                    if (label == it.description) shown = text;
                }
            return shown != nullptr;
        }, std::chrono::seconds(3));
        ASSERT_NE(shown, nullptr) << it.description;
        const wxRect at = shown->GetScreenRect();
        // The help text must lie below the clicked row and end inside the pane.
        EXPECT_GT(at.y, pane->Grid()->GetScreenRect().y + row.y) << it.description;
        EXPECT_LE(at.GetBottom(), pane->GetScreenRect().GetBottom()) << it.description;
    }
}

TEST_F(ConversionPaneOnScreen, ChoicesReachTheSettingsFileAtOnce) {
    // The format the settings file holds (an earlier test of this run may have chosen one).
    const int first = pane->FormatBox()->GetSelection();
    ASSERT_GE(first, 0);
    // The test moves one row down, so a following row must exist.
    ASSERT_LT(first + 1, static_cast<int>(pane->FormatBox()->GetCount()));
    // Another running copy saves a setting of its own meanwhile.
    {
        // A second store on the same file writes SlideShow=0 and flushes, as another running copy
        // would.
        CProfileStore other(AppProfile().Path());
        other.WriteProfileInt("MainFrame", "SlideShow", 0);
        ASSERT_TRUE(other.Flush());
    }
    // Opens a fresh store each time, so only what is on disk is seen, not this process's in-memory
    // profile.
    auto onDisk = [](const char* key) { return CProfileStore(AppProfile().Path()).GetProfileInt("MainFrame", key, -1); };

    // The next format, by the keyboard.
    pane->FormatBox()->SetFocus();
    // Also accepts an active frame, so the test goes on even if focus cannot be confirmed on the
    // box.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return pane->FormatBox()->HasFocus() || frame->IsActive(); }));
    testsupport::PumpFor(std::chrono::milliseconds(200));
    wxUIActionSimulator sim;
    sim.Char(WXK_DOWN);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return pane->FormatBox()->GetSelection() == first + 1; },
                                       std::chrono::seconds(3)));
    // The new selection is on disk straight after the key press.
    EXPECT_EQ(onDisk("convFormatSelected"), first + 1);

    // "Close this dialog when conversion completes", ticked in a batch's dialog.
    auto* batch = new CBatchConvert(frame);
    batch->Show();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return batch->IsShownOnScreen(); }));
    auto* check = dynamic_cast<wxCheckBox*>(batch->FindWindow(1013));
    ASSERT_NE(check, nullptr);
    // Clicks 8 pixels from the checkbox's left edge, at half its height, so the click lands on the
    // box itself.
    testsupport::ClickAt(check, wxPoint(8, check->GetSize().y / 2));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return check->GetValue(); }, std::chrono::seconds(3)));
    EXPECT_EQ(onDisk("CloseOnComplete"), 1);
    // Writing CloseOnComplete kept the other copy's SlideShow value, so saving does not overwrite
    // keys it did not change.
    EXPECT_EQ(onDisk("SlideShow"), 0);  // the other copy's change stays
    batch->Destroy();
}

// The desktop's text made larger: every control of the pane stays whole, the
// grid shows all its rows and the whole help text.
TEST_F(ConversionPaneOnScreen, EveryControlStaysWholeWithLargerText) {
    testsupport::PumpFor(std::chrono::milliseconds(300));
    const wxFont normal = pane->GetFont();
    // Each scale is applied to the normal font, not to the previous one, so the sizes do not
    // compound.
    for (const double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        // Applies the scaled font to the window and then recursively to all its children.
        std::function<void(wxWindow*)> setFont = [&](wxWindow* w) {
            w->SetFont(normal.Scaled(static_cast<float>(scale)));
            for (wxWindow* child : w->GetChildren()) setFont(child);
        };
        setFont(pane);
        // A size event makes the pane lay out again for the new font.
        pane->SendSizeEvent();
        testsupport::PumpFor(std::chrono::milliseconds(300));

        // The longest description chosen, so the help area shows it.
        wxPropertyGrid* grid = pane->Grid();
        // The test's own comment names this item as having the longest description.
        grid->SelectProperty(pane->ItemProperty(ConvItem::SampleRate));
        testsupport::PumpFor(std::chrono::milliseconds(200));
        const wxRect paneRect(wxPoint(0, 0), pane->GetClientSize());
        // The grid must be tall enough for at least 7 rows.
        EXPECT_GE(grid->GetClientSize().y, 7 * grid->GetRowHeight()) << "rows hidden";
        const wxRect audio = grid->GetPropertyRect(pane->ItemProperty(ConvItem::AudioBitrate),
                                                   pane->ItemProperty(ConvItem::AudioBitrate));
        EXPECT_LE(audio.GetBottom(), grid->GetClientSize().y);
        for (wxWindow* w : pane->GridManager()->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(w); text && text->IsShown()) {
                // Lines are counted as the newlines plus one, and the text must be at least that
                // many character heights tall.
                const int lines = static_cast<int>(text->GetLabel().Freq('\n')) + 1;
                EXPECT_GE(text->GetSize().y, lines * text->GetCharHeight()) << text->GetLabel();
                EXPECT_LE(text->GetRect().GetBottom(), pane->GridManager()->GetClientSize().y) << text->GetLabel();
            }
        // The grid manager must lie wholly inside the pane.
        EXPECT_TRUE(paneRect.Contains(pane->GridManager()->GetRect()));
        for (wxWindow* w : {static_cast<wxWindow*>(pane->FormatBox()), static_cast<wxWindow*>(pane->SaveButton()),
                            static_cast<wxWindow*>(pane->ProfileBox())}) {
            EXPECT_TRUE(paneRect.Contains(w->GetRect())) << w->GetClassInfo()->GetClassName();
            EXPECT_GE(w->GetSize().y, w->GetBestSize().y) << w->GetClassInfo()->GetClassName();
        }
        // Width is checked too, so neither the profile box nor the save button is cut short at
        // larger text.
        EXPECT_GE(pane->ProfileBox()->GetSize().x, pane->ProfileBox()->GetBestSize().x);
        EXPECT_GE(pane->SaveButton()->GetSize().x, pane->SaveButton()->GetBestSize().x);
    }
}
