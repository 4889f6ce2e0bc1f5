// Every dialog of the program answered from the keyboard, as it opens: Enter
// takes its default button, Esc cancels it (or closes it, where closing is
// all it offers).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>

#include "app/settings.h"
#include "app/ui/credits_dlg.h"
#include "app/ui/customize_dlg.h"
#include "app/ui/ffmpeg_warning.h"
#include "app/ui/options_dialog.h"
#include "app/ui/startup_dlg.h"
#include "explorer/ui/file_filter_dlg.h"
#include "explorer/ui/image_preview.h"
#include "explorer/ui/item_properties_dlg.h"
#include "explorer/ui/mode_prompt_dlg.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"
#include "updater/ui/dlg_alert.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

struct Case {
    const char* name;
    std::function<wxDialog*()> make;
    int onEnter;  // what ShowModal returns after Enter
    int onEsc;    // and after Esc
};

// Shows the dialog modally, presses key once it is on screen with its first
// focus, and returns what ShowModal returned (-1: the key did not close it).
int Answer(wxDialog* dlg, int key) {
    bool closedByKey = true;
    wxTheApp->CallAfter([&] {
        PumpUntil([&] { return dlg->IsShownOnScreen() && dlg->IsActive(); }, 5s);
        PumpFor(300ms);
        wxUIActionSimulator().Char(key);
        if (!PumpUntil([&] { return !dlg->IsModal(); }, 2s)) {
            closedByKey = false;
            dlg->EndModal(wxID_ABORT);
        }
    });
    const int result = dlg->ShowModal();
    return closedByKey ? result : -1;
}

}  // namespace

TEST(DialogKeys, EnterTakesTheDefaultButtonAndEscCancels) {
    ASSERT_TRUE(StartWindowManager());
    g_bShowTogglePrompt = true;
    g_bPromptForConversion = true;
    TempDir dir;
    const std::string file = dir.write("clip.mp4", "x");
    const Case cases[] = {
        {"Options", [] { return new COptionsDialog(nullptr); }, wxID_OK, wxID_CANCEL},
        // Dialogs with nothing to cancel: Esc closes them as their one button does.
        {"Welcome", [] { return new CStartupDlg(nullptr); }, wxID_OK, wxID_OK},
        {"About", [] { return new CCreditsDlg(nullptr); }, wxID_OK, wxID_OK},
        {"Customize", [] { return new CCustomizeDlg(nullptr, nullptr); }, wxID_CLOSE, wxID_CLOSE},
        {"FFmpeg missing", [] { return new CFfmpegWarning(nullptr, "a", "b"); }, wxID_CANCEL, wxID_CANCEL},
        {"Filter File Types", [] { return new CFileFilter(nullptr); }, wxID_OK, wxID_CANCEL},
        {"Properties", [&] { return new CItemPropertiesDlg(nullptr, {file}); }, wxID_OK, wxID_OK},
        {"Conversion mode on", [] { return new CConvertEnabledPromptDlg(nullptr); }, wxID_OK, wxID_CANCEL},
        {"Conversion mode off", [] { return new CConvertDisabledPromptDlg(nullptr); }, wxID_OK, wxID_CANCEL},
        {"Convert dropped files", [] { return new CPromptForConversion(nullptr); }, wxID_OK, wxID_CANCEL},
        {"Move dropped files", [] { return new CPromptForFileMove(nullptr); }, wxID_OK, wxID_CANCEL},
        {"Customer alert", [] { return new CDlgAlert(nullptr); }, wxID_OK, wxID_CANCEL},
        {"Expanded View", [] { return new CImagePreview(nullptr); }, wxID_CANCEL, wxID_CANCEL},
    };
    for (const Case& c : cases) {
        for (const auto& [key, expected] : {std::pair{WXK_RETURN, c.onEnter}, std::pair{WXK_ESCAPE, c.onEsc}}) {
            wxDialog* dlg = c.make();
            EXPECT_EQ(Answer(dlg, key), expected) << c.name << (key == WXK_RETURN ? ": Enter" : ": Esc");
            dlg->Destroy();
            PumpFor(100ms);
        }
    }
}
