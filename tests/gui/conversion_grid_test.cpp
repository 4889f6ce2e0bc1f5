// Values picked in the conversion settings grid of the running program, with
// the pointer and with the keyboard, reaching a real conversion (what ffmpeg
// is asked to do and the file it makes) and a saved profile.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/propgrid.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "app/settings.h"
#include "app/ui/main_frame.h"
#include "conversion/ui/conv_prop_dlg.h"
#include "conversion/ui/conversion_properties.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/profile_store.h"
#include "support/gui_support.h"
#include "support/gui_user.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;
using conv::ConvItem;
namespace fs = std::filesystem;

namespace {

// Lets the dialogs of a test run for real and types into those named in
// `typed` once they have the keyboard, as the user does: the text over the
// focused field's content, then Enter. Message boxes are answered with OK and
// kept in `messages`.
class TypeIntoDialogs : public wxModalDialogHook {
public:
    TypeIntoDialogs() { Register(); }
    ~TypeIntoDialogs() override { Unregister(); }

    std::map<std::string, std::string> typed;  // title -> text
    std::vector<std::string> opened;           // titles of the dialogs typed into
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetMessage().utf8_string());
            return wxID_OK;
        }
        const auto it = typed.find(dialog->GetTitle().utf8_string());
        if (it == typed.end()) return wxID_NONE;  // runs as it is (the batch)
        opened.push_back(it->first);
        const std::string text = it->second;
        auto* timer = new wxTimer;
        timer->Bind(wxEVT_TIMER, [timer, dialog, text, ticks = 0](wxTimerEvent&) mutable {
            ++ticks;
            wxWindow* focus = wxWindow::FindFocus();
            if (!dialog->IsShownOnScreen() || !focus || wxGetTopLevelParent(focus) != dialog) {
                if (ticks % 20 == 0 && dialog->IsShownOnScreen()) {  // not given the keyboard: its title bar
                    const wxRect r = dialog->GetScreenRect();
                    wxUIActionSimulator sim;
                    sim.MouseMove(r.x + r.width / 2, r.y - 8);
                    sim.MouseClick();
                }
                if (ticks > 200 && dialog->IsModal()) dialog->EndModal(wxID_ABORT);
                return;
            }
            timer->Stop();
            wxUIActionSimulator sim;
            sim.Char('a', wxMOD_CONTROL);
            sim.Text(text.c_str());
            sim.Char(WXK_RETURN);
            wxTheApp->CallAfter([timer] { delete timer; });
        });
        timer->Start(50);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// A two-second 640x360 clip with picture and sound.
void MakeClip(const std::string& path) {
    SpawnOptions o;
    o.stdoutTo = OutputTo::Null;
    o.stderrTo = OutputTo::Null;
    ChildProcess child = SpawnProcess(
        FindSystemTool("ffmpeg"),
        {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=640x360:rate=25:duration=2", "-f", "lavfi", "-i",
         "sine=sample_rate=44100:duration=2", "-c:v", "mpeg4", "-c:a", "mp3", "-shortest", path},
        o);
    child.Wait();
    ASSERT_EQ(child.ExitCode(), 0) << path;
}

// What ffprobe says of the output: "width height frame-rate sample-rate".
std::string Probe(const std::string& path) {
    const std::string out = CommandOutput("ffprobe -v error -show_entries stream=width,height,r_frame_rate,sample_rate "
                                          "-of default=noprint_wrappers=1 '" + path + "'");
    std::map<std::string, std::string> facts;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && line.substr(eq + 1) != "N/A" && !facts.count(line.substr(0, eq)))
            facts[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return facts["width"] + "x" + facts["height"] + " " + facts["r_frame_rate"] + " " + facts["sample_rate"];
}

class ConversionGrid : public RunningProgram {
protected:
    void SetUp() override {
        // ffmpeg as the conversion library finds it, writing down what it is asked.
        const std::string wrapper = m_tools.write(
            "ffmpeg", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + m_tools.file("calls") + "'\nexec " +
                          FindSystemTool("ffmpeg") + " \"$@\"\n");
        fs::permissions(wrapper, fs::perms::owner_all);
        m_path.emplace("PATH", m_tools.path().string() + ":" + std::getenv("PATH"));

        m_fileMode = false;  // a first start converts what is pasted
        RunningProgram::SetUp();
        ASSERT_TRUE(g_bConvertAndCopy);
        m_reply = wxID_NONE;  // every dialog from now on runs for real
        ASSERT_TRUE(PumpUntil([&] { return m_frame->m_convProperties->GetDialog() != nullptr; }));
        m_pane = m_frame->m_convProperties->GetDialog();
        // The user ticked "Close this dialog when conversion completes" once.
        AppProfile().WriteProfileInt("MainFrame", "CloseOnComplete", 1);

        MakeClip(m_in.file("clip.avi"));
        Show(g_pLeftView, m_in, 1);
        Show(g_pRightView, m_out, 0);
    }

    // The value editor of an item, opened by a click on its value.
    wxOwnerDrawnComboBox* OpenEditor(ConvItem item) {
        wxPropertyGrid* grid = m_pane->Grid();
        const wxRect row = grid->GetPropertyRect(m_pane->ItemProperty(item), m_pane->ItemProperty(item));
        Click(grid, wxPoint(grid->GetSplitterPosition() + 30, row.y + row.height / 2));
        wxOwnerDrawnComboBox* editor = nullptr;
        PumpUntil([&] {
            editor = dynamic_cast<wxOwnerDrawnComboBox*>(grid->GetEditorControl());
            return editor && editor->IsShownOnScreen() && grid->GetSelection() == m_pane->ItemProperty(item);
        }, 3s);
        return editor;
    }

    // Picks `text` from an item's drop-down list with the pointer: a click
    // on the value, one on the box to open the list (unless the first did),
    // the wheel until the row shows, a click on the row; then a click on
    // another row of the grid.
    void PickWithPointer(ConvItem item, const std::string& text) {
        SCOPED_TRACE("picking " + text);
        wxOwnerDrawnComboBox* editor = OpenEditor(item);
        ASSERT_NE(editor, nullptr);
        if (!editor->IsPopupShown()) Click(editor, wxPoint(editor->GetSize().x / 2, editor->GetSize().y / 2));
        ASSERT_TRUE(PumpUntil([&] { return editor->IsPopupShown(); }, 3s));
        auto* list = dynamic_cast<wxVListBox*>(editor->GetPopupControl()->GetControl());
        ASSERT_NE(list, nullptr);
        const int row = editor->FindString(wxString::FromUTF8(text));
        ASSERT_GE(row, 0);
        PumpFor(200ms);
        for (int turn = 0; turn < 40 && !list->IsRowVisible(row); ++turn) {
            const wxRect area = list->GetScreenRect();
            XdoTool({"mousemove", std::to_string(area.x + area.width / 2), std::to_string(area.y + area.height / 2),
                     "click", row < static_cast<int>(list->GetVisibleRowsBegin()) ? "4" : "5"});
            PumpFor(100ms);
        }
        ASSERT_TRUE(list->IsRowVisible(row));
        const wxRect at = list->GetItemRect(row);
        Click(list, wxPoint(at.x + at.width / 2, at.y + at.height / 2));
        // Another row: the label of another item.
        wxPropertyGrid* grid = m_pane->Grid();
        const ConvItem other = item == ConvItem::Size ? ConvItem::FrameRate : ConvItem::Size;
        const wxRect label = grid->GetPropertyRect(m_pane->ItemProperty(other), m_pane->ItemProperty(other));
        Click(grid, wxPoint(20, label.y + label.height / 2));
    }

    // Copies the clip in the left pane and pastes it into the right one's
    // folder; the batch runs and closes. What ffmpeg was asked, as one line.
    std::string ConvertByPaste() {
        const size_t before = Calls().size();
        ClickRow(g_pLeftView->m_wndList, 0);
        Type('C', wxMOD_CONTROL);
        Click(g_pRightView->m_wndList->GetItemArea(), wxPoint(40, 120));
        Type('V', wxMOD_CONTROL);
        EXPECT_TRUE(PumpUntil([&] { return fs::exists(m_out.file("clip.mp4")) && Calls().size() > before; }, 30s));
        const auto calls = Calls();
        return calls.size() > before ? calls.back() : std::string();
    }

    // "Save Settings" clicked, the name typed; the profile file's line.
    std::string SaveProfile(TypeIntoDialogs& dialogs, const std::string& name) {
        dialogs.typed["Save Current Settings"] = name;
        const std::string file = GetProfilesFolder() + name + ".dat";
        fs::remove(file);
        Click(m_pane->SaveButton(), wxPoint(m_pane->SaveButton()->GetSize().x / 2, m_pane->SaveButton()->GetSize().y / 2));
        EXPECT_TRUE(PumpUntil([&] { return fs::exists(file); }, 5s)) << file;
        return ReadFile(file);
    }

    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        std::istringstream in(ReadFile(m_tools.file("calls")));
        for (std::string line; std::getline(in, line);)
            if (line.find("clip.avi") != std::string::npos) calls.push_back(line);
        return calls;
    }

    TempDir m_tools, m_in, m_out;
    std::optional<ScopedEnv> m_path;
    CConvPropDlg* m_pane = nullptr;
};

// Each row picked with the pointer from the MP4 preset ("Highest" video,
// 48000 Hz, 256 kbps): what ffmpeg is asked, what it made, what a profile
// saved then holds.
TEST_F(ConversionGrid, EveryValuePickedWithThePointerReachesTheConversionAndTheProfile) {
    const struct {
        ConvItem item;
        const char* pick;
        const char* typed;  // into the custom value dialog
        const char* shown;  // what the grid shows then
        const char* option; // in ffmpeg's arguments
        const char* made;   // the output, as ffprobe tells it
        const char* profile;
    } cases[] = {
        {ConvItem::Size, "640x480", "", "640x480", " -s 640x480 ", "640x480 25/1 48000", "4 640x480 5 0 9 9"},
        {ConvItem::VideoBitrate, "Medium", "", "Medium", " -b:v 1200k ", "640x360 25/1 48000", "4 0x0 3 0 9 9"},
        {ConvItem::FrameRate, "15", "", "15", " -r 15 ", "640x360 15/1 48000", "4 0x0 5 1 9 9"},
        {ConvItem::SampleRate, "22050", "", "22050", " -ar 22050 ", "640x360 25/1 22050", "4 0x0 5 0 5 9"},
        {ConvItem::AudioBitrate, "128", "", "128", " -b:a 128k ", "640x360 25/1 48000", "4 0x0 5 0 9 6"},
        {ConvItem::Size, "Custom Size...", "800", "800x600", " -s 800x600 ", "800x600 25/1 48000",
         "4 800x600 5 0 9 9"},
        {ConvItem::VideoBitrate, "Custom...", "2500", "2500", " -b:v 2500k ", "640x360 25/1 48000",
         "4 0x0 2500 0 9 9"},
    };
    TypeIntoDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pick) + " " + c.typed);
        m_pane->SelectFormatRow(4);  // back to the MP4 preset
        dialogs.opened.clear();
        dialogs.typed = {{"Custom Video Size", c.typed}, {"Custom Video Bitrate", c.typed}};
        PickWithPointer(c.item, c.pick);
        EXPECT_TRUE(PumpUntil([&] { return m_pane->ItemProperty(c.item)->GetValueAsString() == c.shown; }, 5s))
            << m_pane->ItemProperty(c.item)->GetValueAsString();
        if (*c.typed)
            EXPECT_EQ(dialogs.opened.size(), 1u);
        else
            EXPECT_TRUE(dialogs.opened.empty());

        const std::string call = ConvertByPaste() + " ";
        EXPECT_NE(call.find(c.option), std::string::npos) << call;
        if (c.item != ConvItem::Size) {
            EXPECT_EQ(call.find(" -s "), std::string::npos) << call;
        }
        EXPECT_EQ(Probe(m_out.file("clip.mp4")), c.made);
        EXPECT_EQ(SaveProfile(dialogs, "p"), c.profile);
        fs::remove(m_out.file("clip.mp4"));
    }
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
}

}  // namespace

namespace {

// A row clicked, then only keys: Enter or F4 opens its list, the arrow keys
// and Enter choose; the pane's values and a saved profile have the choices.
TEST_F(ConversionGrid, ValuesChosenWithTheKeyboardReachTheValuesAndTheProfile) {
    TypeIntoDialogs dialogs;
    m_pane->SelectFormatRow(4);
    wxPropertyGrid* grid = m_pane->Grid();
    auto clickLabel = [&](ConvItem item) {
        const wxRect row = grid->GetPropertyRect(m_pane->ItemProperty(item), m_pane->ItemProperty(item));
        Click(grid, wxPoint(20, row.y + row.height / 2));
    };
    clickLabel(ConvItem::Size);
    for (int key : {WXK_RETURN, WXK_DOWN, WXK_RETURN}) Type(key);
    EXPECT_EQ(m_pane->ItemProperty(ConvItem::Size)->GetValueAsString(), "96x72");
    clickLabel(ConvItem::VideoBitrate);
    for (int key : {WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_F4, WXK_UP, WXK_RETURN}) Type(key);  // to the audio bitrate
    EXPECT_EQ(m_pane->ItemProperty(ConvItem::AudioBitrate)->GetValueAsString(), "192");

    const CONVERSIONSETTINGS s = m_pane->GetConversionSettings();
    EXPECT_EQ(s.strSize, "96x72");
    EXPECT_EQ(s.strAudioBitrate, "192");
    EXPECT_EQ(s.strVideoBitrate, "x20");
    EXPECT_EQ(SaveProfile(dialogs, "keys"), "4 96x72 5 0 9 8");
    EXPECT_TRUE(dialogs.messages.empty());
}

// Keys on a value's closed box step through its list: passing "Custom..."
// opens no dialog (the values keep the last value chosen meanwhile), Enter
// on it does, the custom value below it is reached by the keys alone, and a
// row left while "Custom..." shows keeps the value chosen before.
TEST_F(ConversionGrid, KeysSteppingPastCustomOpenNoDialogAndEnterOnItDoes) {
    const struct {
        ConvItem item;
        const char* title;
        const char* typed;
        const char* shown;                 // the custom value made
        std::vector<int> toCustom, past;   // onto "Custom...", then past it
    } cases[] = {
        {ConvItem::VideoBitrate, "Custom Video Bitrate", "2500", "2500", {WXK_DOWN}, {WXK_UP, WXK_UP, WXK_DOWN, WXK_DOWN}},
        {ConvItem::Size, "Custom Video Size", "800", "800x600", {WXK_END}, {WXK_UP, WXK_DOWN}},
    };
    TypeIntoDialogs dialogs;
    wxPropertyGrid* grid = m_pane->Grid();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        m_pane->SelectFormatRow(4);
        dialogs.opened.clear();
        dialogs.typed = {{c.title, c.typed}};
        wxPGProperty* property = m_pane->ItemProperty(c.item);
        const std::string before = property->GetValueAsString().utf8_string();
        const CONVERSIONSETTINGS kept = m_pane->GetConversionSettings();
        auto closedBox = [&] {
            wxOwnerDrawnComboBox* editor = OpenEditor(c.item);
            ASSERT_NE(editor, nullptr);
            if (editor->IsPopupShown()) Type(WXK_ESCAPE);
            ASSERT_TRUE(PumpUntil([&] { return !editor->IsPopupShown(); }));
        };
        closedBox();
        for (int key : c.toCustom) Type(key);
        PumpFor(500ms);
        EXPECT_TRUE(property->GetValueAsString().StartsWith("Custom")) << property->GetValueAsString();
        EXPECT_TRUE(dialogs.opened.empty()) << "the dialog opened while the keys passed \"Custom...\"";
        EXPECT_EQ(m_pane->GetConversionSettings().strVideoBitrate, kept.strVideoBitrate);
        EXPECT_EQ(m_pane->GetConversionSettings().strSize, kept.strSize);

        Type(WXK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return property->GetValueAsString() == c.shown; }, 5s))
            << property->GetValueAsString();
        EXPECT_EQ(dialogs.opened.size(), 1u);

        // Back to the value before, then down past "Custom..." to the new one.
        closedBox();
        for (int key : c.past) Type(key);
        PumpFor(500ms);
        EXPECT_EQ(property->GetValueAsString(), c.shown);
        EXPECT_EQ(dialogs.opened.size(), 1u) << "the dialog opened again while the keys passed \"Custom...\"";
        const CONVERSIONSETTINGS made = m_pane->GetConversionSettings();
        EXPECT_EQ(c.item == ConvItem::Size ? made.strSize : made.strVideoBitrate, c.shown);

        // Onto "Custom..." and away to another row: the value stays.
        Type(WXK_UP);
        PumpFor(300ms);
        const ConvItem other = c.item == ConvItem::Size ? ConvItem::FrameRate : ConvItem::Size;
        const wxRect label = grid->GetPropertyRect(m_pane->ItemProperty(other), m_pane->ItemProperty(other));
        Click(grid, wxPoint(20, label.y + label.height / 2));
        EXPECT_TRUE(PumpUntil([&] { return property->GetValueAsString() == c.shown; }, 3s))
            << property->GetValueAsString();
        EXPECT_EQ(dialogs.opened.size(), 1u);
        EXPECT_NE(before, c.shown);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
