#include <gtest/gtest.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/stattext.h>

#include <functional>
#include <utility>

#include "app/ui/main_frame.h"
#include "conversion/batch_runner.h"
#include "conversion/ui/batch_convert_dlg.h"
#include "conversion/ui/conv_prop_dlg.h"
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

const ConvItem kItems[] = {ConvItem::Size, ConvItem::VideoBitrate, ConvItem::FrameRate, ConvItem::SampleRate,
                           ConvItem::AudioBitrate};

TEST(ConversionPane, SuperFastRowMakesTheFiveItemsReadOnlyAndAnotherRowEditable) {
    testsupport::InstallFormatRowFixture();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "pane", wxDefaultPosition, wxSize(300, 320));
    auto* holder = new CConversionProperties(frame);
    frame->Show();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return holder->GetDialog() != nullptr; }));
    CConvPropDlg* dlg = holder->GetDialog();
    EXPECT_EQ(g_pConvPropDlg, dlg);
    EXPECT_EQ(dlg->ItemProperty(ConvItem::VideoBitrate)->GetValueAsString(), "Highest");  // fresh start: MP4

    dlg->SelectFormatRow(9);
    for (ConvItem item : kItems) {
        wxPGProperty* p = dlg->ItemProperty(item);
        EXPECT_TRUE(p->HasFlag(wxPG_PROP_READONLY)) << p->GetLabel();
        EXPECT_EQ(p->GetValueAsString(), "Original (No Change)") << p->GetLabel();
    }
    EXPECT_EQ(AppProfile().GetProfileInt("MainFrame", "convFormatSelected", -1), 9);

    dlg->SelectFormatRow(21);
    for (ConvItem item : kItems) EXPECT_FALSE(dlg->ItemProperty(item)->HasFlag(wxPG_PROP_READONLY));
    EXPECT_EQ(dlg->ItemProperty(ConvItem::Size)->GetValueAsString(), "1024x768");
    EXPECT_EQ(dlg->GetConversionSettings().strAudioBitrate, "320");

    frame->Destroy();
    testsupport::PumpFor(std::chrono::milliseconds(50));
}

TEST(BatchDialog, TwoFilesRunToConversionCompleteWithBothRowsCompleted) {
    testsupport::TempDir dir;
    const std::string a = dir.write("in/clip one.flv", "x");
    const std::string b = dir.write("in/b|c.flv", "x");
    const std::string out = dir.file("out");

    CBatchConvert dlg;
    dlg.m_strSourceFiles = a + ";" + b + ";";
    dlg.m_strOutputFolder = out;
    dlg.m_settings = [](CONVERSIONSETTINGS& s) {
        s.nFormat = 4;
        return true;
    };
    dlg.m_targetName = [](int, const std::string& name) { return name.substr(0, name.rfind('.')) + ".mp4"; };
    std::vector<std::string> attempts;
    dlg.m_convert = [&](const conv::ConvAttempt& at, const CONVERSIONSETTINGS& s, IBatchView& view) {
        attempts.push_back(at.target + (at.retry ? " retry" : ""));
        EXPECT_EQ(s.nFormat, 4);
        view.SetRowState(at.source, CConvRecord::kIconPending, "50%", 50);
        view.PumpEvents();
        if (at.source == a && !at.retry) return conv::kFailed;  // the first file needs its retry
        view.SetRowState(at.source, CConvRecord::kIconCompleted, "Completed", 0);
        return conv::kConverted;
    };

    wxString title, remainingLabel;
    std::vector<std::string> captions;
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
    EXPECT_EQ(dlg.ConversionsList()->GetTextValue(1, 1).utf8_string(), "b|c.flv");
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
        wxCommandEvent click(wxEVT_BUTTON, dlg.CancelButton()->GetId());
        dlg.CancelButton()->GetEventHandler()->ProcessEvent(click);
        view.PumpEvents();
        return conv::kFailed;
    };
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(stops, 1);
}

TEST(BatchDialog, MoreAndLessInformationExpandAndCollapse) {
    CBatchConvert dlg;
    dlg.Show();
    dlg.ShowDetails(false);
    EXPECT_FALSE(dlg.IsExpanded());
    EXPECT_EQ(dlg.GetSize().y, 230);
    dlg.ShowDetails(true);
    EXPECT_TRUE(dlg.IsExpanded());
    EXPECT_EQ(dlg.GetSize().y, 398);
    EXPECT_EQ(dlg.CancelButton()->GetPosition(), wxPoint(315, 337));
    dlg.Hide();
}

}  // namespace

// --- The pane as the started program shows it --------------------------------

namespace {

// Columns of `image` holding a pixel that `pred` accepts: first and last, or
// {-1, -1} for none.
std::pair<int, int> ColumnSpan(const wxImage& image, const std::function<bool(int, int, int)>& pred) {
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

TEST(ConversionPaneOnScreen, ProfileRowIsReadableAndFormatHintsClearTheirNames) {
    testsupport::DialogAnswerer ok([](wxDialog*) { return wxID_OK; });
    CMainFrame* frame = testsupport::StartProgram();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return frame->m_convProperties->GetDialog() != nullptr; }));
    CConvPropDlg* pane = frame->m_convProperties->GetDialog();
    testsupport::PumpFor(std::chrono::milliseconds(300));

    // The profile box is as high as the toolkit draws a box for its font,
    // and its row fits in the pane.
    wxChoice* profiles = pane->ProfileBox();
    EXPECT_GE(profiles->GetSize().y, profiles->GetBestSize().y);
    EXPECT_GE(profiles->GetSize().y, profiles->GetCharHeight() + 6);
    EXPECT_LE(profiles->GetRect().GetBottom(), pane->GetClientSize().y);
    // "Save Settings" shows its label: the button is as wide as label and
    // icon need, and text is drawn right of the icon.
    auto* save = dynamic_cast<wxButton*>(pane->FindWindow(1004));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->GetLabel(), "Save Settings");
    EXPECT_GE(save->GetSize().x, save->GetBestSize().x);
    EXPECT_GE(save->GetSize().x, save->GetTextExtent("Save Settings").x + 16);
    const wxImage button = testsupport::GrabWindow(save);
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
            box->OnDrawItem(dc, wxRect(0, 0, 420, 20), row, wxODCB_PAINTING_SELECTED | wxODCB_PAINTING_CONTROL);
        }
        wxImage image = bitmap.ConvertToImage();
        image = image.GetSubImage(wxRect(20, 0, 400, 20));  // right of the icon
        const auto name = ColumnSpan(image, [](int r, int g, int b) { return r > g + 4 && g == b; });
        const auto hint = ColumnSpan(image, [](int r, int g, int b) { return r == g && g == b && r < 200; });
        ASSERT_GE(name.first, 0) << row;
        ASSERT_GE(hint.first, 0) << row;
        EXPECT_GT(hint.first, name.second) << box->GetString(row);
    }
    frame->Destroy();
    testsupport::PumpFor(std::chrono::milliseconds(50));
}
