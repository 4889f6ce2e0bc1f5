// The main window's own parts as a user meets them under a window manager:
// the keys of a pane's path box, the state a close stores and where the exit
// question shows, the start folder of a pane whose folder is gone, and the
// toolbar's Convert button on every look.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "app/settings.h"
#include "app/ui/main_frame.h"
#include "app/ui/wx_ids.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/profile_store.h"
#include "resources/resource_ids.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_screen.h"
#include "support/gui_support.h"
#include "support/gui_toolbar.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// This test's own folder for the files xclip reads and writes: tests run
// side by side, each on its own X server but with one /tmp.
const TempDir& ClipboardFiles() {
    static const TempDir dir;
    return dir;
}

// The clipboard's text as another program reads it; the events are pumped
// meanwhile, for the program may be the one serving it.
std::string ClipboardText() {
    const std::string out = ClipboardFiles().file("clip-out"), done = ClipboardFiles().file("clip-out.done");
    std::filesystem::remove(done);
    system(("(timeout 5 xclip -selection clipboard -o > " + out + " 2>/dev/null; touch " + done + ") &").c_str());
    PumpUntil([&] { return std::filesystem::exists(done); });
    return ReadFile(out);
}

// Another program (xclip) owns the clipboard and serves the text.
void CopyInAnotherProgram(const std::string& text) {
    const std::string file = ClipboardFiles().file("clip-text");
    if (FILE* f = fopen(file.c_str(), "w")) {
        fputs(text.c_str(), f);
        fclose(f);
    }
    ASSERT_EQ(system(("xclip -selection clipboard -i " + file + " >/dev/null 2>&1 &").c_str()), 0);
    ASSERT_TRUE(PumpUntil([&] { return ClipboardText() == text; }));
}

// Where the exit question's box showed once it had been up a moment; then
// the user answers it with Enter (OK). A main-loop watcher: it also runs
// inside the box's own loop.
struct SeenQuestion {
    int ticks = 0;
    bool seen = false;
    GdkRectangle frame{};
};

gboolean WatchForQuestion(gpointer data) {
    auto* seen = static_cast<SeenQuestion*>(data);
    GtkWidget* box = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) box = GTK_WIDGET(w->data);
    g_list_free(windows);
    if (!box || ++seen->ticks < 5) return G_SOURCE_CONTINUE;  // placed by the window manager meanwhile
    gdk_window_get_frame_extents(gtk_widget_get_window(box), &seen->frame);
    seen->seen = true;
    XdoTool({"key", "Return"});
    return G_SOURCE_REMOVE;
}

class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartWindowManager());
        AppProfile().WriteProfileInt("MainFrame", "Startup", 0);
        AppProfile().WriteProfileInt("MainFrame", "ConfirmExit", 0);
        AppProfile().WriteProfileInt("MainFrame", "m_bConvertAndCopy", 0);
        m_a.write("a.mp4", "x");
        m_b.write("b1.mp4", "x");
        m_b.write("b2.mp4", "x");
    }
    void Start() {
        m_frame = StartProgram();
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return m_frame->IsActive(); }));
        PumpFor(300ms);
    }
    void TearDown() override {
        if (GetMainFrame()) GetMainFrame()->Destroy();
        PumpFor(50ms);
    }
    static void Key(int key, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
        PumpFor(200ms);
    }
    // A click into the text of the pane's path box, then Ctrl+A.
    static void SelectPathBoxText(CvsLeftView* pane) {
        wxComboBox* box = pane->m_wndPathCombo;
        ClickAt(box, wxPoint(30, box->GetSize().y / 2));
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == box; }));
        Key('A', wxMOD_CONTROL);
    }
    static std::string FirstRow(CvsLeftView* pane) {
        return pane->m_wndList->GetItemCount() > 0 ? pane->m_wndList->GetItemText(0).utf8_string() : std::string();
    }

    // Closes the maximised, then minimised window, with or without the exit
    // question, and checks the state stored.
    void CloseMinimised(bool ask);

    TempDir m_a, m_b;
    CMainFrame* m_frame = nullptr;
    // Dialogs are answered OK unseen, unless a test looks at them first.
    std::function<int(wxDialog*)> m_onDialog;
    DialogAnswerer m_answer{[this](wxDialog* d) { return m_onDialog ? m_onDialog(d) : static_cast<int>(wxID_OK); }};
};

}  // namespace

// A folder path copied in another program, pasted over the whole text of the
// left pane's path box with Ctrl+V or with Edit > Paste: the box holds the
// path and the list shows that folder.
TEST_F(Frame, PastingAFolderPathIntoThePathBoxOpensIt) {
    Start();
    struct Way {
        const char* name;
        std::function<void()> paste;
    } ways[] = {
        {"Ctrl+V", [] { Key('V', wxMOD_CONTROL); }},
        {"Edit > Paste", [] {
             Key('E', wxMOD_ALT);
             Key('P');
         }},
    };
    for (const Way& way : ways) {
        ASSERT_TRUE(g_pLeftView->SelectPath(wxString::FromUTF8(m_a.path().string())));
        ASSERT_TRUE(PumpUntil([&] { return FirstRow(g_pLeftView) == "a.mp4"; })) << way.name;
        CopyInAnotherProgram(m_b.path().string());
        SelectPathBoxText(g_pLeftView);
        way.paste();
        EXPECT_TRUE(PumpUntil([&] { return FirstRow(g_pLeftView) == "b1.mp4"; }, 5s))
            << way.name << ": the list shows " << FirstRow(g_pLeftView);
        EXPECT_EQ(g_pLeftView->m_wndPathCombo->GetValue().utf8_string(), m_b.path().string()) << way.name;
    }
}

// Ctrl+X and Ctrl+C in the path box, with a file selected in the list: the
// clipboard gets the box's text, the text stays, the file stays where it is.
TEST_F(Frame, CutAndCopyInThePathBoxCopyItsTextAndKeepIt) {
    Start();
    ASSERT_TRUE(g_pLeftView->SelectPath(wxString::FromUTF8(m_b.path().string())));
    ASSERT_TRUE(PumpUntil([&] { return FirstRow(g_pLeftView) == "b1.mp4"; }));
    for (int key : {'X', 'C'}) {
        CopyInAnotherProgram("something else");
        wxRect row;
        ASSERT_TRUE(g_pLeftView->m_wndList->GetItemRect(0, row));
        ClickAt(g_pLeftView->m_wndList, wxPoint(row.x + 30, row.y + row.height / 2));
        ASSERT_FALSE(g_pLeftView->m_wndList->GetFirstSelectedPath().empty());
        SelectPathBoxText(g_pLeftView);
        Key(key, wxMOD_CONTROL);
        EXPECT_EQ(g_pLeftView->m_wndPathCombo->GetValue().utf8_string(), m_b.path().string()) << char(key);
        EXPECT_EQ(ClipboardText(), m_b.path().string()) << char(key);
        EXPECT_TRUE(std::filesystem::exists(m_b.path() / "b1.mp4"));
    }
}

// Maximised, then minimised, then closed: the stored state is minimised (2),
// also when the exit question shows (it brings the window back) and is
// answered with Enter.
void Frame::CloseMinimised(bool ask) {
    AppProfile().WriteProfileInt("MainFrame", "ConfirmExit", ask);
    Start();
    m_frame->Maximize(true);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsMaximized(); }));
    PumpFor(300ms);
    std::string id = CommandOutput("xdotool getactivewindow");
    id.erase(id.find_last_not_of('\n') + 1);
    CommandOutput("xdotool windowminimize " + id);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsIconized(); }));
    PumpFor(500ms);
    std::jthread user;
    bool asked = false;
    m_onDialog = [&](wxDialog*) {
        asked = true;
        // The user answers the question once it has the keyboard.
        user = std::jthread([id] {
            for (int i = 0; i < 100; ++i) {
                std::string active = XdoTool({"getactivewindow"});
                active.erase(active.find_last_not_of('\n') + 1);
                if (!active.empty() && active != id) break;
                std::this_thread::sleep_for(100ms);
            }
            std::this_thread::sleep_for(300ms);
            XdoTool({"key", "Return"});
        });
        return static_cast<int>(wxID_NONE);
    };
    m_frame->Close();  // as the window manager's close does
    ASSERT_TRUE(PumpUntil([] { return GetMainFrame() == nullptr; }));
    m_onDialog = nullptr;
    EXPECT_EQ(asked, ask);
    EXPECT_EQ(CProfileStore(AppProfile().Path()).GetProfileInt("MainFrame", "iWinState", -1), 2);
}

TEST_F(Frame, AWindowClosedMinimisedStoresTheMinimisedState) { CloseMinimised(false); }

TEST_F(Frame, AWindowClosedMinimisedAfterTheExitQuestionStoresTheMinimisedState) { CloseMinimised(true); }

// A window left away from the screen's middle, minimised, then closed: the
// exit question shows centred over the window brought back, not where the
// window manager draws it coming back from.
TEST_F(Frame, TheExitQuestionOfAMinimisedWindowShowsCentredOverTheWindow) {
    AppProfile().WriteProfileInt("MainFrame", "ConfirmExit", 1);
    Start();
    m_frame->Maximize(false);
    ASSERT_TRUE(PumpUntil([&] { return !m_frame->IsMaximized(); }, 5s));
    m_frame->SetSize(0, 0, 900, 560);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->GetScreenRect().GetRight() < 1000; }, 5s));
    PumpFor(300ms);
    const wxRect main = m_frame->GetScreenRect();
    std::string id = XdoTool({"getactivewindow"});
    id.erase(id.find_last_not_of('\n') + 1);
    XdoTool({"windowminimize", id});
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsIconized(); }));
    PumpFor(500ms);

    SeenQuestion seen;
    const guint watcher = g_timeout_add(100, WatchForQuestion, &seen);
    m_onDialog = [](wxDialog*) { return static_cast<int>(wxID_NONE); };  // the box runs for real
    m_frame->Close();  // as the window manager's close does
    EXPECT_TRUE(PumpUntil([] { return GetMainFrame() == nullptr; }, 20s));
    m_onDialog = nullptr;
    if (!seen.seen) g_source_remove(watcher);
    ASSERT_TRUE(seen.seen) << "no exit question";
    const wxPoint centre(seen.frame.x + seen.frame.width / 2, seen.frame.y + seen.frame.height / 2);
    const wxPoint mainCentre(main.x + main.width / 2, main.y + main.height / 2);
    EXPECT_LE(std::abs(centre.x - mainCentre.x), 40) << centre.x << "," << centre.y << " main " << mainCentre.x << ","
                                                     << mainCentre.y;
    EXPECT_LE(std::abs(centre.y - mainCentre.y), 40) << centre.x << "," << centre.y << " main " << mainCentre.x << ","
                                                     << mainCentre.y;
}

// A pane's stored folder was deleted: the pane opens the nearest folder above
// it that exists, and its path box says so.
TEST_F(Frame, AStartFolderThatIsGoneOpensTheNearestFolderAboveIt) {
    AppProfile().WriteProfileString("MainFrame", "sLeftPath", (m_b.path() / "gone" / "deeper").string());
    AppProfile().WriteProfileString("MainFrame", "sRightPath", m_a.path().string());
    Start();
    EXPECT_TRUE(PumpUntil([&] { return FirstRow(g_pLeftView) == "b1.mp4"; }))
        << "the left list shows " << FirstRow(g_pLeftView);
    EXPECT_EQ(g_pLeftView->m_wndPathCombo->GetValue().utf8_string(), m_b.path().string());
    EXPECT_EQ(g_pRightView->m_wndPathCombo->GetValue().utf8_string(), m_a.path().string());
}

// On every look the Convert button's icon is drawn in colour, as the other
// buttons are, not as a pale outline that reads as disabled.
TEST_F(Frame, TheConvertButtonReadsAsEnabledOnEveryLook) {
    Start();
    wxToolBar* bar = m_frame->GetToolBar();
    const int pos = bar->GetToolPos(wxids::ToWx(ids::ID_CONVERT_VIDEO_ON_DISK));
    ASSERT_GE(pos, 0);
    const struct {
        const char* name;
        int command;
    } looks[] = {{"Aqua", 32806}, {"Black", 32807}, {"Blue", 32808}, {"Silver", 32810}};
    for (const auto& look : looks) {
        wxCommandEvent choose(wxEVT_MENU, wxids::ToWx(look.command));  // Tools > Theme
        m_frame->ProcessWindowEvent(choose);
        PumpFor(800ms);
        const wxRect tool = ToolScreenRect(bar, pos);
        ASSERT_FALSE(tool.IsEmpty()) << look.name;
        // The icon's part of the button, above its caption.
        const wxImage shot = GrabScreen(wxRect(tool.x, tool.y, tool.width, tool.height * 2 / 3));
        const int coloured = CountPixels(shot, [](const wxColour& c) {
            const int hi = std::max({c.Red(), c.Green(), c.Blue()}), lo = std::min({c.Red(), c.Green(), c.Blue()});
            return hi - lo >= 80;
        });
        EXPECT_GE(coloured, 40) << look.name;
    }
}
