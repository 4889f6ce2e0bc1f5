// Files reaching a conversion through the running program: the add-on
// converter on one file, a drop on a pane in conversion mode and in file mode,
// and the file filter against the conversion mode.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/notebook.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <fstream>

#include "app/settings.h"
#include "app/ui/main_frame.h"
#include "app/ui/wx_ids.h"
#include "conversion/ui/batch_convert_dlg.h"
#include "conversion/ui/conv_prop_dlg.h"
#include "conversion/ui/conversion_properties.h"
#include "conversion/ui/convert_video_on_disk.h"
#include "explorer/ui/file_filter_dlg.h"
#include "explorer/ui/mode_prompt_dlg.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "resources/resource_ids.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_screen.h"
#include "support/gui_support.h"
#include "support/stuck_fifo.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// A clip of test picture and tone, one second long unless told.
void MakeClip(const std::string& path, int seconds = 1) {
    SpawnOptions o;
    o.stdoutTo = OutputTo::Null;
    o.stderrTo = OutputTo::Null;
    ChildProcess child = SpawnProcess(
        FindSystemTool("ffmpeg"),
        {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=" + std::to_string(seconds),
         "-f", "lavfi", "-i", "sine=sample_rate=44100:duration=" + std::to_string(seconds), "-c:v", "mpeg4", "-c:a",
         "mp3", "-shortest", path},
        o);
    child.Wait();
    ASSERT_EQ(child.ExitCode(), 0) << path;
}

// The ffmpeg processes this process has started (from any of its threads).
std::vector<int> FfmpegChildren() {
    std::vector<int> pids;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream list(task.path() / "children");
        for (int pid; list >> pid;) {
            std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
            std::string name;
            if (std::getline(comm, name) && name == "ffmpeg") pids.push_back(pid);
        }
    }
    return pids;
}

bool Mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos) return true;
    return false;
}

// Answers the modal dialogs of a test: the prompts and message boxes at once
// (recording their texts), a dialog for which `drive` is set runs for real,
// driven by that function on each idle event until it ends the dialog.
class Dialogs : public wxModalDialogHook {
public:
    using Drive = std::function<void(wxDialog*)>;
    Dialogs() { Register(); }
    ~Dialogs() override { Unregister(); }

    std::function<bool(wxDialog*)> runForReal = [](wxDialog*) { return false; };
    Drive drive;
    std::vector<std::string> prompts;   // texts of the drop prompts
    std::vector<std::string> messages;  // texts of the message boxes
    int promptAnswer = wxID_OK;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* prompt = dynamic_cast<CDropPromptDlg*>(dialog)) {
            prompts.push_back(prompt->m_strMessage);
            return promptAnswer;
        }
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetMessage().utf8_string());
            return wxID_OK;
        }
        if (runForReal(dialog)) {
            dialog->Bind(wxEVT_IDLE, [this, dialog](wxIdleEvent& e) {
                e.Skip();
                if (dialog->IsModal()) drive(dialog);
            });
            return wxID_NONE;
        }
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

std::vector<std::string> RowNames(CShellListCtrl* list) {
    std::vector<std::string> names;
    for (const auto& row : list->Rows()) names.push_back(row.item.name);
    return names;
}

// --- The add-on converter -------------------------------------------------

TEST(AddonConverter, ConvertsTheFileBesideItselfAndLeavesNothingLoaded) {
    TempDir dir;
    const std::string clip = dir.file("my clip.mp4");
    MakeClip(clip);

    Dialogs dialogs;
    dialogs.runForReal = [](wxDialog* d) { return d->GetTitle() == "Convert Video"; };
    int step = 0;
    std::string output, status;
    dialogs.drive = [&](wxDialog* dlg) {
        auto* choice = dynamic_cast<wxChoice*>(wxWindow::FindWindowByName("format", dlg));
        auto* convert = dynamic_cast<wxButton*>(wxWindow::FindWindowByName("convert", dlg));
        auto* statusText = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName("status", dlg));
        ASSERT_TRUE(choice && convert && statusText);
        if (step == 0) {
            ++step;
            EXPECT_EQ(choice->GetStringSelection(), "MP4 Format (*.mp4)");
            choice->SetStringSelection("AVI Format (*.avi)");
            wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
            chosen.SetEventObject(choice);
            choice->GetEventHandler()->ProcessEvent(chosen);
            output = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName("output", dlg))->GetLabel().utf8_string();
            wxCommandEvent click(wxEVT_BUTTON, convert->GetId());
            click.SetEventObject(convert);
            wxPostEvent(convert, click);
        } else if (step == 1 && convert->IsEnabled() && !statusText->GetLabel().StartsWith("Converting")) {
            ++step;
            status = statusText->GetLabel().utf8_string();
            dlg->Close();
        }
    };

    bool refreshed = false;
    OnConvertVideoOnDisk({BuildDir() + "/", clip, "quorvane", [&] { refreshed = true; }});

    EXPECT_EQ(output, "Output: " + dir.file("my clip.avi"));
    EXPECT_EQ(status, "Completed: " + dir.file("my clip.avi"));
    EXPECT_GT(fs::file_size(dir.file("my clip.avi")), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
    EXPECT_TRUE(refreshed);
    EXPECT_TRUE(dialogs.messages.empty());
    // Everything the add-on made is gone: it and the conversion library are
    // unloaded, no window of it is left.
    EXPECT_FALSE(Mapped("Tallibrue.so"));
    EXPECT_FALSE(Mapped("Wexmorl.so"));
    EXPECT_TRUE(wxTopLevelWindows.IsEmpty());
}

TEST(AddonConverter, RefusesNoFileAndAFolderWithAMessage) {
    TempDir dir;
    const std::string folder = dir.path().string(), gone = dir.file("gone.mp4");
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {"", "No file was chosen. Select a video file and try again."},
        {folder, std::string("\"").append(folder).append("\" is a folder. Select a video file.")},
        {gone, std::string("The file \"").append(gone).append("\" cannot be found.")},
    };
    for (const auto& c : cases) {
        Dialogs dialogs;
        bool opened = false;
        dialogs.runForReal = [&](wxDialog*) { return opened = true, false; };
        OnConvertVideoOnDisk({BuildDir() + "/", c.path, "quorvane", nullptr});
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message}) << c.path;
        EXPECT_FALSE(opened) << c.path;
    }
    EXPECT_FALSE(Mapped("Tallibrue.so"));
}

// --- Drops and the filter in the running program ----------------------------

class ConversionRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartWindowManager());
        {
            DialogAnswerer start([](wxDialog*) { return wxID_OK; });
            m_frame = StartProgram();
        }
        ASSERT_NE(m_frame, nullptr);
        ASSERT_NE(g_pLeftView, nullptr);
        ASSERT_NE(g_pRightView, nullptr);
    }
    void TearDown() override {
        if (m_frame) m_frame->Destroy();
        PumpFor(50ms);
    }
    // Shows `folder` in a pane and waits until its list holds `rows` rows.
    void Show(CvsLeftView* pane, const std::string& folder, size_t rows) {
        // A folder made a moment ago reaches the tree with the folder watcher.
        ASSERT_TRUE(PumpUntil([&] { return pane->SelectPath(wxString::FromUTF8(folder)); })) << folder;
        ASSERT_TRUE(PumpUntil([&] { return pane->m_wndList->Rows().size() == rows; }))
            << folder << ": " << pane->m_wndList->Rows().size();
    }

    CMainFrame* m_frame = nullptr;
};

// What a user sees of a batch once it is over: the rows' captions by name,
// the Errors rows' captions, and whether the lists show with the Errors page.
struct BatchEnd {
    bool seen = false;
    std::map<std::string, std::string> rows;
    std::vector<std::string> errors;
    bool expanded = false;
    int page = -1;
    std::string converted;
};

BatchEnd ReadBatchEnd(CBatchConvert* batch) {
    BatchEnd end;
    end.seen = true;
    for (const auto& r : batch->Conversions()) end.rows[r.m_strName] = r.m_progress.GetCaption();
    for (const auto& r : batch->Errors()) end.errors.push_back(r.m_strName + ": " + r.m_progress.GetCaption());
    end.expanded = batch->IsExpanded();
    if (auto* tabs = dynamic_cast<wxNotebook*>(batch->FindWindow(1007))) end.page = tabs->GetSelection();
    end.converted = batch->RemainingText()->GetLabel().utf8_string();
    return end;
}

// A real click on a row of a list, and real keys, through the X server.
void ClickRow(CShellListCtrl* list, long row) {
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(row, rect));
    ClickAt(list->GetItemArea(), wxPoint(rect.x + 30, rect.y + rect.height / 2));
}
void Press(int key, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator().Char(key, modifiers);
    PumpFor(200ms);
}

TEST_F(ConversionRoad, AFifoOrAFolderPastedForConversionIsRefusedInItsRowAndTheWindowAnswers) {
    TempDir dir;
    const std::string in = dir.file("in"), out = dir.file("out");
    fs::create_directories(in + "/clips");
    fs::create_directories(out);
    // Named like videos; opening either for reading the usual way waits until
    // some other program writes to it.
    StuckFifo fifo(in + "/pipe.mp4");
    ASSERT_TRUE(fifo.Made());
    fs::create_symlink(fifo.path(), in + "/link.mp4");
    ASSERT_TRUE(g_bConvertAndCopy);
    Show(g_pLeftView, in, 3);
    Show(g_pRightView, out, 0);

    Dialogs dialogs;
    dialogs.runForReal = [](wxDialog* d) { return dynamic_cast<CBatchConvert*>(d) != nullptr; };
    BatchEnd end;
    dialogs.drive = [&](wxDialog* d) {
        auto* batch = static_cast<CBatchConvert*>(d);
        if (!batch->IsBatchDone() || end.seen) return;
        end = ReadBatchEnd(batch);
        batch->EndModal(wxID_OK);
    };
    // Copied in one pane, pasted into the other, with the user's keys.
    ClickRow(g_pLeftView->m_wndList, 0);
    Press('A', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return g_pLeftView->m_wndList->GetSelectedItemCount() == 3; }));
    Press('C', wxMOD_CONTROL);
    ClickAt(g_pRightView->m_wndList->GetItemArea(), wxPoint(40, 40));
    Press('V', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return end.seen; }, 30s));

    EXPECT_FALSE(fifo.Rescued()) << "the window waited in open() for a writer to the FIFO";
    const std::map<std::string, std::string> rows = {
        {"clips", "Cannot open source file: it is a folder"},
        {"link.mp4", "Cannot open source file: it is not a regular file"},
        {"pipe.mp4", "Cannot open source file: it is not a regular file"},
    };
    EXPECT_EQ(end.rows, rows);
    EXPECT_EQ(end.errors.size(), 3u);
    // Why nothing was converted shows without a further click.
    EXPECT_TRUE(end.expanded);
    EXPECT_EQ(end.page, 1);
    EXPECT_TRUE(fs::is_empty(out));

    // The window still answers the user: a click selects one row again.
    ClickRow(g_pLeftView->m_wndList, 1);
    EXPECT_TRUE(PumpUntil([&] { return g_pLeftView->m_wndList->GetSelectedItemCount() == 1; }, 5s));
}

TEST_F(ConversionRoad, TwoClipsDroppedInConversionModeAreConvertedIntoThePanesFolder) {
    TempDir dir;
    const std::vector<std::string> clips = {dir.file("in/clip one.avi"), dir.file("in/b c.avi")};
    fs::create_directories(dir.file("in"));
    for (const auto& c : clips) MakeClip(c);
    fs::create_directories(dir.file("out1"));
    fs::create_directories(dir.file("out2"));
    ASSERT_TRUE(g_bConvertAndCopy);  // a first start is in conversion mode

    Dialogs dialogs;
    dialogs.runForReal = [](wxDialog* d) { return dynamic_cast<CBatchConvert*>(d) != nullptr; };
    std::string title;
    std::vector<std::string> rows;
    dialogs.drive = [&](wxDialog* d) {
        auto* batch = static_cast<CBatchConvert*>(d);
        if (!batch->IsBatchDone()) return;
        title = batch->GetTitle().utf8_string();
        rows.clear();
        for (const auto& r : batch->Conversions()) rows.push_back(r.m_progress.GetCaption());
        batch->EndModal(wxID_OK);
    };

    // Without the prompt setting the batch starts at once; with it, after OK.
    for (bool prompt : {false, true}) {
        SCOPED_TRACE(prompt ? "with prompt" : "without prompt");
        const std::string out = dir.file(prompt ? "out2" : "out1");
        Show(g_pLeftView, out, 0);
        g_bPromptForConversion = prompt;
        dialogs.prompts.clear();
        title.clear();
        g_pLeftView->m_wndList->OnDropFiles(wxPoint(20, 20), clips);

        if (prompt)
            EXPECT_EQ(dialogs.prompts, std::vector<std::string>{"You are going to convert 2 media file(s) to\n" + out});
        else
            EXPECT_TRUE(dialogs.prompts.empty());
        EXPECT_EQ(title, "Conversion Complete");
        EXPECT_EQ(rows, (std::vector<std::string>{"Completed", "Completed"}));
        EXPECT_GT(fs::file_size(out + "/clip one.mp4"), 0u);
        EXPECT_GT(fs::file_size(out + "/b c.mp4"), 0u);
        EXPECT_TRUE(dialogs.messages.empty());
        for (const auto& c : clips) EXPECT_TRUE(fs::exists(c)) << "a source was touched";
    }
}

TEST_F(ConversionRoad, ADropInFileModeMovesAfterThePromptAndNotAfterCancel) {
    TempDir dir;
    const std::string source = dir.write("from/a.avi", "a");
    const std::string to = dir.file("to");
    fs::create_directories(to);
    Dialogs dialogs;  // also answers the mode notice
    g_pLeftView->OnToggleConversionMode();
    ASSERT_FALSE(g_bConvertAndCopy);
    g_bPromptForFileMove = true;
    Show(g_pLeftView, to, 0);

    dialogs.promptAnswer = wxID_CANCEL;
    g_pLeftView->m_wndList->OnDropFiles(wxPoint(20, 20), {source});
    EXPECT_TRUE(fs::exists(source));

    dialogs.promptAnswer = wxID_OK;
    g_pLeftView->m_wndList->OnDropFiles(wxPoint(20, 20), {source});
    const std::string text = "You are going to move 1 file(s) to\n" + to;
    EXPECT_EQ(dialogs.prompts, (std::vector<std::string>{text, text}));
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(ReadFile(to + "/a.avi"), "a");
    EXPECT_TRUE(PumpUntil([&] { return RowNames(g_pLeftView->m_wndList) == std::vector<std::string>{"a.avi"}; }));
}

TEST_F(ConversionRoad, SetFilterShowsOnlyMatchingFilesInBothListsUntilTheModeIsToggled) {
    TempDir dir;
    for (const char* name : {"a.avi", "b.mp4", "c.txt"}) dir.write(std::string("f/") + name, "x");
    const std::string folder = dir.file("f");
    Show(g_pLeftView, folder, 2);  // conversion mode: the media files only
    Show(g_pRightView, folder, 2);

    Dialogs dialogs;
    dialogs.runForReal = [](wxDialog* d) {
        if (auto* filter = dynamic_cast<CFileFilter*>(d)) filter->FilterEdit()->SetValue("*.avi");
        return false;
    };
    wxCommandEvent command(wxEVT_MENU, wxids::ToWx(ids::ID_VIEW_SET_FILTER));
    m_frame->GetEventHandler()->ProcessEvent(command);
    for (CvsLeftView* pane : {static_cast<CvsLeftView*>(g_pLeftView), static_cast<CvsLeftView*>(g_pRightView)})
        EXPECT_TRUE(PumpUntil([&] { return RowNames(pane->m_wndList) == std::vector<std::string>{"a.avi"}; }))
            << ::testing::PrintToString(RowNames(pane->m_wndList));

    g_pLeftView->OnToggleConversionMode();  // to file mode: no filter at all
    ASSERT_FALSE(g_bConvertAndCopy);
    for (CvsLeftView* pane : {static_cast<CvsLeftView*>(g_pLeftView), static_cast<CvsLeftView*>(g_pRightView)})
        EXPECT_TRUE(PumpUntil([&] { return pane->m_wndList->Rows().size() == 3; }))
            << ::testing::PrintToString(RowNames(pane->m_wndList));
}

}  // namespace

// --- What the conversion windows show ----------------------------------------

TEST_F(ConversionRoad, BatchResultsShowWholeWithTheFailureTextInsideTheList) {
    TempDir dir;
    const std::vector<std::string> clips = {dir.file("in/clip one.avi"), dir.file("in/b c.avi")};
    fs::create_directories(dir.file("in"));
    for (const auto& c : clips) MakeClip(c);
    const std::string out = dir.file("out");
    dir.write("out/b c.mp4", "there already");  // the second file fails: "File already exists"
    ASSERT_TRUE(g_bConvertAndCopy);

    // The text is inside the window: its bold headline is as wide as it needs.
    auto headlineFits = [](wxDialog* d) {
        auto* headline = dynamic_cast<wxStaticText*>(d->FindWindow(1006));
        if (!headline) return ::testing::AssertionFailure() << "no headline";
        const int need = headline->GetTextExtent(headline->GetLabel()).x;
        if (headline->GetSize().x < need || headline->GetRect().GetRight() >= d->GetClientSize().x)
            return ::testing::AssertionFailure() << headline->GetLabel() << ": " << headline->GetSize().x << " of " << need;
        return ::testing::AssertionSuccess();
    };
    // Every column inside the list, and `text` inside the last one.
    auto rowFits = [](wxDataViewListCtrl* list, const wxString& text) {
        int right = 0;
        for (unsigned c = 0; c < list->GetColumnCount(); ++c) right += list->GetColumn(c)->GetWidth();
        const int last = list->GetColumn(list->GetColumnCount() - 1)->GetWidth();
        if (right > list->GetClientSize().x || list->GetTextExtent(text).x + 8 > last)
            return ::testing::AssertionFailure() << "columns end at " << right << " in " << list->GetClientSize().x
                                                 << ", last " << last << " for \"" << text << "\"";
        return ::testing::AssertionSuccess();
    };

    Dialogs dialogs;
    dialogs.runForReal = [](wxDialog* d) { return dynamic_cast<CBatchConvert*>(d) != nullptr; };
    bool checkedRunning = false, checkedDone = false;
    std::optional<std::chrono::steady_clock::time_point> expandedAt;
    std::vector<std::string> captions;
    dialogs.drive = [&](wxDialog* d) {
        auto* batch = static_cast<CBatchConvert*>(d);
        if (!checkedRunning && d->IsShownOnScreen() && d->GetClientSize().x > 300) {  // laid out
            checkedRunning = true;
            EXPECT_TRUE(headlineFits(d));
        }
        if (!batch->IsBatchDone()) return;
        // "More Information", as the user clicks it, then the Errors page;
        // the checks once the toolkit has laid them out.
        if (!expandedAt) {
            batch->ShowDetails(true);
            if (auto* tabs = dynamic_cast<wxNotebook*>(d->FindWindow(1007))) tabs->SetSelection(1);
            expandedAt = std::chrono::steady_clock::now();
        }
        if (std::chrono::steady_clock::now() < *expandedAt + 300ms) {
            std::this_thread::sleep_for(5ms);
            wxWakeUpIdle();
            return;
        }
        EXPECT_TRUE(headlineFits(d));
        for (const auto& r : batch->Conversions()) captions.push_back(r.m_progress.GetCaption());
        EXPECT_TRUE(rowFits(batch->ConversionsList(), "File already exists"));
        EXPECT_TRUE(rowFits(batch->ConversionsList(), "Error converting file"));
        auto* tabs = dynamic_cast<wxNotebook*>(d->FindWindow(1007));
        EXPECT_NE(tabs, nullptr);
        if (tabs) {
            auto* errors = dynamic_cast<wxDataViewListCtrl*>(tabs->GetPage(1));
            EXPECT_NE(errors, nullptr);
            if (errors && errors->GetItemCount() == 1) {
                EXPECT_TRUE(rowFits(errors, "File already exists"));
                // An error row has no picture of its own: nothing is drawn there.
                wxVariant icon;
                errors->GetValue(icon, 0, 0);
                wxBitmap bitmap;
                bitmap << icon;
                const wxImage image = bitmap.ConvertToImage();
                int opaqueDark = 0;
                for (int y = 0; y < image.GetHeight(); ++y)
                    for (int x = 0; x < image.GetWidth(); ++x)
                        opaqueDark += (!image.HasAlpha() || image.GetAlpha(x, y) > 0) && image.GetRed(x, y) < 60 &&
                                      image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
                EXPECT_EQ(opaqueDark, 0);
            } else {
                ADD_FAILURE() << "one error row expected";
            }
        }
        checkedDone = true;
        batch->EndModal(wxID_OK);
    };
    Show(g_pLeftView, out, 1);
    g_bPromptForConversion = false;
    g_pLeftView->m_wndList->OnDropFiles(wxPoint(20, 20), clips);
    EXPECT_TRUE(checkedRunning);
    EXPECT_TRUE(checkedDone);
    EXPECT_EQ(captions, (std::vector<std::string>{"Completed", "File already exists"}));
}

TEST(AddonConverter, ProposesAFreeNameBesideTheSourceAndShowsNamesWithTheirAmpersand) {
    TempDir dir;
    const std::string clip = dir.file("My Clip & Co.mp4");
    MakeClip(clip);
    const std::string before = ReadFile(clip);
    const std::string target = dir.file("My Clip & Co (2).mp4");

    Dialogs dialogs;
    dialogs.runForReal = [](wxDialog* d) { return d->GetTitle() == "Convert Video"; };
    int step = 0;
    std::vector<std::string> labels;
    std::string output, status;
    dialogs.drive = [&](wxDialog* dlg) {
        auto* convert = dynamic_cast<wxButton*>(wxWindow::FindWindowByName("convert", dlg));
        auto* statusText = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName("status", dlg));
        ASSERT_TRUE(convert && statusText);
        if (step == 0) {
            ++step;
            // What the labels show (their text as drawn, not as stored).
            for (wxWindow* w : dlg->GetChildren())
                if (auto* text = dynamic_cast<wxStaticText*>(w)) labels.push_back(text->GetLabelText().utf8_string());
            output = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName("output", dlg))->GetLabelText().utf8_string();
            wxCommandEvent click(wxEVT_BUTTON, convert->GetId());
            click.SetEventObject(convert);
            wxPostEvent(convert, click);
        } else if (step == 1 && convert->IsEnabled() && !statusText->GetLabel().StartsWith("Converting")) {
            ++step;
            status = statusText->GetLabelText().utf8_string();
            dlg->Close();
        }
    };
    OnConvertVideoOnDisk({BuildDir() + "/", clip, "quorvane", nullptr});

    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels[0], "File: " + clip);
    EXPECT_EQ(output, "Output: " + target);  // MP4 into MP4: not the source itself
    EXPECT_EQ(status, "Completed: " + target);
    EXPECT_GT(fs::file_size(target), 0u);
    EXPECT_EQ(ReadFile(clip), before);
    EXPECT_TRUE(dialogs.messages.empty());
}

namespace {

// A clip with a picture and no sound.
void MakeSilentClip(const std::string& path) {
    SpawnOptions o;
    o.stdoutTo = OutputTo::Null;
    o.stderrTo = OutputTo::Null;
    ChildProcess child = SpawnProcess(FindSystemTool("ffmpeg"),
                                      {"-v", "error", "-y", "-f", "lavfi", "-i",
                                       "testsrc=size=160x120:rate=25:duration=1", "-c:v", "mpeg4", path},
                                      o);
    child.Wait();
    ASSERT_EQ(child.ExitCode(), 0) << path;
}

TEST_F(ConversionRoad, WhyAFileFailedIsReadWholeAndTheDialogGrows) {
    TempDir dir;
    const std::string clip = dir.file("in/silent clip.avi");
    fs::create_directories(dir.file("in"));
    MakeSilentClip(clip);
    const std::string out = dir.file("out");
    fs::create_directories(out);
    CConvPropDlg* pane = m_frame->m_convProperties->GetDialog();
    ASSERT_NE(pane, nullptr);
    pane->SelectFormatRow(14);  // MP3 Format (*.mp3)
    const wxString reason = "The source has no audio track";

    Dialogs dialogs;
    dialogs.runForReal = [](wxDialog* d) { return dynamic_cast<CBatchConvert*>(d) != nullptr; };
    int step = 0;
    std::optional<std::chrono::steady_clock::time_point> since;
    std::vector<std::string> captions;
    int listWidth = 0, grownWidth = 0;
    dialogs.drive = [&](wxDialog* d) {
        auto* batch = static_cast<CBatchConvert*>(d);
        if (!batch->IsBatchDone()) return;
        auto wait = [&](std::chrono::milliseconds ms) {  // for the toolkit and the window manager
            if (!since) since = std::chrono::steady_clock::now();
            if (std::chrono::steady_clock::now() < *since + ms) {
                std::this_thread::sleep_for(5ms);
                wxWakeUpIdle();
                return true;
            }
            since.reset();
            return false;
        };
        auto* errors = dynamic_cast<wxDataViewListCtrl*>(dynamic_cast<wxNotebook*>(d->FindWindow(1007))->GetPage(1));
        if (step == 0) {  // "More Information", clicked
            if (wait(300ms)) return;
            ++step;
            ClickAt(wxWindow::FindWindowByLabel("More Information", d));
        } else if (step == 1) {  // the Errors page
            if (wait(300ms)) return;
            ++step;
            static_cast<wxNotebook*>(d->FindWindow(1007))->SetSelection(1);
            for (const auto& r : batch->Errors()) captions.push_back(r.m_progress.GetCaption());
        } else if (step == 2) {
            if (wait(300ms)) return;
            ++step;
            // The whole reason lies inside its column, and the row inside the list.
            const int last = errors->GetColumn(2)->GetWidth();
            EXPECT_GE(last, errors->GetTextExtent(reason).x + 8);
            EXPECT_LE(errors->GetColumn(0)->GetWidth() + errors->GetColumn(1)->GetWidth() + last,
                      errors->GetClientSize().x);
            listWidth = errors->GetSize().x;
            // The user makes the dialog wider through the window manager.
            std::istringstream ids(XdoTool({"search", "--name", "^Conversion Complete$"}));
            std::string window;
            ids >> window;
            EXPECT_FALSE(window.empty());
            XdoTool({"windowsize", window, "700", "500"});
        } else if (step == 3) {
            if (wait(800ms)) return;
            ++step;
            grownWidth = errors->GetSize().x;
            batch->EndModal(wxID_OK);
        }
    };
    Show(g_pLeftView, out, 0);
    g_bPromptForConversion = false;
    g_pLeftView->m_wndList->OnDropFiles(wxPoint(20, 20), {clip});
    EXPECT_EQ(step, 4);
    EXPECT_EQ(captions, std::vector<std::string>{reason.utf8_string()});
    EXPECT_GT(grownWidth, listWidth + 200);
}

// A batch of 35 files that are all there already: the dialog ends on its
// Errors page with ten rows in sight; the size the user gives it stays
// through "Less Information" and "More Information", and the Name column
// grows with it.
TEST_F(ConversionRoad, ABatchThatConvertsNothingShowsWhyAndKeepsTheSizeTheUserGaveIt) {
    TempDir dir;
    const std::string in = dir.file("in"), out = dir.file("out");
    std::vector<std::string> sources;
    for (int i = 1; i <= 35; ++i) {
        const std::string name = "holiday clip number " + std::to_string(i);
        sources.push_back(dir.write("in/" + name + ".avi", "a"));
        dir.write("out/" + name + ".mp4", "converted before");
    }
    Show(g_pLeftView, out, 35);
    g_bPromptForConversion = false;

    Dialogs dialogs;
    dialogs.runForReal = [](wxDialog* d) { return dynamic_cast<CBatchConvert*>(d) != nullptr; };
    int step = 0;
    std::optional<std::chrono::steady_clock::time_point> since;
    std::chrono::steady_clock::time_point sizeSince;
    wxSize lastSize;
    BatchEnd end;
    int rowsInSight = 0, nameBefore = 0, nameAfter = 0, clicks = 0;
    wxSize given, afterCollapse, afterExpand;
    std::string window;
    dialogs.drive = [&](wxDialog* d) {
        auto* batch = static_cast<CBatchConvert*>(d);
        if (!batch->IsBatchDone()) return;
        // For the toolkit and the window manager: at least `ms`, and until
        // the dialog's size has held for 400 ms (a busy machine answers late).
        auto wait = [&](std::chrono::milliseconds ms) {
            const auto now = std::chrono::steady_clock::now();
            if (!since) since = now;
            if (d->GetSize() != lastSize) {
                lastSize = d->GetSize();
                sizeSince = now;
            }
            if (now < *since + ms || (now < sizeSince + 400ms && now < *since + 5s)) {
                std::this_thread::sleep_for(5ms);
                wxWakeUpIdle();
                return true;
            }
            since.reset();
            return false;
        };
        auto* errors = dynamic_cast<wxDataViewListCtrl*>(dynamic_cast<wxNotebook*>(d->FindWindow(1007))->GetPage(1));
        if (step == 0) {
            if (wait(500ms)) return;
            ++step;
            end = ReadBatchEnd(batch);
            if (!batch->IsExpanded()) ClickAt(wxWindow::FindWindowByLabel("More Information", d));
            static_cast<wxNotebook*>(d->FindWindow(1007))->SetSelection(1);
        } else if (step == 1) {
            if (wait(500ms)) return;
            ++step;
            wxRect first, second;
            if (errors->GetItemCount() > 1) {
                first = errors->GetItemRect(errors->RowToItem(0));
                second = errors->GetItemRect(errors->RowToItem(1));
            }
            const int rowHeight = second.y - first.y;
            // (The list's own height: its inner view's follows only later.)
            if (rowHeight > 0) rowsInSight = (errors->GetSize().y - 4 - first.y) / rowHeight;
            nameBefore = errors->GetColumn(1)->GetWidth();
            // The user makes the dialog larger through the window manager.
            std::istringstream ids(XdoTool({"search", "--name", "^Conversion Complete$"}));
            ids >> window;
            given = d->GetSize() + wxSize(300, 100);
            XdoTool({"windowsize", window, std::to_string(given.x), std::to_string(given.y)});
        } else if (step == 2) {
            if (wait(800ms)) return;
            ++step;
            given = d->GetSize();
            nameAfter = errors->GetColumn(1)->GetWidth();
            ClickAt(wxWindow::FindWindowByLabel("Less Information", d));
        } else if (step == 3) {
            if (wait(800ms)) return;
            ++step;
            afterCollapse = d->GetSize();
            ClickAt(wxWindow::FindWindowByLabel("More Information", d));
        } else if (step == 4) {
            if (wait(800ms)) return;
            // A click that came before the window manager had moved the
            // window is given again (on a busy machine).
            if (!batch->IsExpanded() && ++clicks < 4) {
                ClickAt(wxWindow::FindWindowByLabel("More Information", d));
                return;
            }
            ++step;
            afterExpand = d->GetSize();
            batch->EndModal(wxID_OK);
        }
    };
    g_pLeftView->m_wndList->OnDropFiles(wxPoint(20, 20), sources);

    ASSERT_EQ(step, 5);
    EXPECT_EQ(end.converted, "0");
    EXPECT_TRUE(end.expanded);
    EXPECT_EQ(end.page, 1);
    EXPECT_EQ(end.errors.size(), 35u);
    EXPECT_GE(rowsInSight, 9);
    EXPECT_GE(nameAfter, nameBefore + 200) << nameBefore;
    EXPECT_EQ(afterCollapse.x, given.x);
    EXPECT_EQ(afterExpand.x, given.x);
    EXPECT_EQ(afterExpand.y, given.y);
    for (const auto& s : sources) EXPECT_TRUE(fs::exists(s));
}

TEST_F(ConversionRoad, TheBatchDialogOpensCentredOverTheMainWindowEveryTime) {
    TempDir dir;
    // Long enough that each batch still converts when its dialog is
    // measured (a batch starts as soon as its dialog is drawn).
    fs::create_directories(dir.file("in"));
    const std::string source = dir.file("in/long clip.avi");
    MakeClip(source, 120);
    const std::string out = dir.file("out");
    fs::create_directories(out);
    Show(g_pLeftView, out, 0);
    g_bPromptForConversion = false;
    // The main window away from the screen's middle, as the user left it.
    m_frame->Maximize(false);
    ASSERT_TRUE(PumpUntil([&] { return !m_frame->IsMaximized(); }, 5s));
    m_frame->SetSize(0, 0, 980, 680);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->GetScreenRect().GetRight() < 1100; }, 5s))
        << m_frame->GetScreenRect().x << " " << m_frame->GetScreenRect().width;
    PumpFor(300ms);
    const wxRect main = m_frame->GetScreenRect();
    const wxPoint mainCentre(main.x + main.width / 2, main.y + main.height / 2);

    Dialogs dialogs;
    dialogs.runForReal = [](wxDialog* d) { return dynamic_cast<CBatchConvert*>(d) != nullptr; };
    std::optional<std::chrono::steady_clock::time_point> shownAt;
    std::vector<wxPoint> centres;
    bool measured = false;  // this batch's dialog: its centre is counted once
    dialogs.drive = [&](wxDialog* d) {
        // A cancel waits for the running attempt, and the dialog goes on
        // idling meanwhile (long on a busy machine): it is not measured again.
        if (measured || !d->IsShownOnScreen()) return;
        if (!shownAt) shownAt = std::chrono::steady_clock::now();
        if (std::chrono::steady_clock::now() < *shownAt + 400ms) {  // placed by the window manager
            std::this_thread::sleep_for(5ms);
            wxWakeUpIdle();
            return;
        }
        const wxRect r = d->GetScreenRect();
        centres.emplace_back(r.x + r.width / 2, r.y + r.height / 2);
        measured = true;
        static_cast<CBatchConvert*>(d)->OnCancelButton();
    };
    for (int batch = 0; batch < 10; ++batch) {
        shownAt.reset();
        measured = false;
        g_pLeftView->m_wndList->OnDropFiles(wxPoint(20, 20), {source});
        for (const auto& name : fs::directory_iterator(out)) fs::remove_all(name.path());
    }
    ASSERT_EQ(centres.size(), 10u);
    for (const wxPoint& c : centres) {
        EXPECT_LE(std::abs(c.x - mainCentre.x), 40) << c.x << "," << c.y << " main " << mainCentre.x << "," << mainCentre.y;
        EXPECT_LE(std::abs(c.y - mainCentre.y), 40) << c.x << "," << c.y << " main " << mainCentre.x << "," << mainCentre.y;
    }
}

// A paste in conversion mode starts ffmpeg at once, yet only once its dialog
// is drawn; a real click on Cancel stops ffmpeg, ends the dialog and leaves
// no file.
TEST_F(ConversionRoad, APastedClipConvertsOnlyOnceItsDialogIsDrawnAndCancelStopsFfmpeg) {
    TempDir dir;
    fs::create_directories(dir.file("in"));
    const std::string source = dir.file("in/long clip.avi");
    MakeClip(source, 300);
    const std::string out = dir.file("out");
    fs::create_directories(out);
    ASSERT_TRUE(g_bConvertAndCopy);
    Show(g_pLeftView, dir.file("in"), 1);
    Show(g_pRightView, out, 0);

    Dialogs dialogs;
    dialogs.runForReal = [](wxDialog* d) { return dynamic_cast<CBatchConvert*>(d) != nullptr; };
    int ffmpeg = 0, headlinePixels = -1;
    bool cancelled = false;
    dialogs.drive = [&](wxDialog* d) {
        auto* batch = static_cast<CBatchConvert*>(d);
        if (cancelled) return;
        if (batch->IsBatchDone()) {  // ffmpeg was never seen running
            batch->EndModal(wxID_OK);
            return;
        }
        const std::vector<int> children = FfmpegChildren();
        if (children.empty()) return;
        ffmpeg = children.front();
        headlinePixels = CountPixels(GrabWindow(batch->FindWindow(1006)), [](const wxColour& c) {
            return c.Red() < 90 && c.Green() < 90 && c.Blue() < 90;
        });
        cancelled = true;
        ClickAt(batch->CancelButton());
    };
    ClickRow(g_pLeftView->m_wndList, 0);
    Press('A', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return g_pLeftView->m_wndList->GetSelectedItemCount() == 1; }));
    Press('C', wxMOD_CONTROL);
    ClickAt(g_pRightView->m_wndList->GetItemArea(), wxPoint(40, 40));
    // The dialog is modal: the paste returns once it has ended.
    Press('V', wxMOD_CONTROL);

    ASSERT_TRUE(cancelled) << "ffmpeg was never seen running";
    EXPECT_GT(ffmpeg, 0);
    EXPECT_GT(headlinePixels, 20) << "ffmpeg ran before the dialog was drawn";
    // The dialog ends once the attempt has stopped: ffmpeg is gone with it.
    EXPECT_TRUE(FfmpegChildren().empty());
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(ffmpeg)));
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
