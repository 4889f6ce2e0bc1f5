// The main window as a user meets it under a window manager: keys, clicks and
// right-clicks on the running program, the outcome read from the screen, the
// X server or the settings file.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/html/helpfrm.h>
#include <wx/menu.h>
#include <wx/combobox.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/settings.h"
#include "app/ui/wx_ids.h"
#include "app/ui/main_frame.h"
#include "app/window_placement.h"
#include "capture/ui/internet_view.h"
#include "conversion/ui/conversion_properties.h"
#include "explorer/ui/file_prop_dlg.h"
#include "explorer/ui/file_properties.h"
#include "explorer/ui/image_preview.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/profile_store.h"
#include "platform/ui/toolbar_native.h"
#include "resources/resource_ids.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;

// From GDK's X11 backend (its header would bring X11's macros into the tests).
extern "C" unsigned long gdk_x11_window_get_xid(GdkWindow* window);

namespace {

class UserSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartWindowManager());
        AppProfile().WriteProfileInt("MainFrame", "Startup", 0);
    }
    void TearDown() override {
        if (CMainFrame* frame = GetMainFrame()) frame->Destroy();
        PumpFor(50ms);
    }
    // The whole start of the program, until its window is settled and active.
    CMainFrame* Start() {
        CMainFrame* frame = StartProgram();
        if (frame) {
            EXPECT_TRUE(PumpUntil([&] { return frame->IsActive(); }));
        }
        PumpFor(300ms);
        return frame;
    }
    static void Key(int key, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
        PumpFor(150ms);
    }
    static void ClickAt(const wxPoint& screen, wxMouseButton button = wxMOUSE_BTN_LEFT) {
        wxUIActionSimulator sim;
        sim.MouseMove(screen);
        PumpFor(100ms);
        sim.MouseClick(button);
        PumpFor(200ms);
    }
    static wxString Xid(wxWindow* w) {
        return wxString::Format("%lu", gdk_x11_window_get_xid(gtk_widget_get_window(w->GetHandle())));
    }
};

}  // namespace

TEST_F(UserSession, TabFromTheFirstPaneReachesEveryPartAndAltDSelectsTheAddress) {
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    frame->m_pUrlCombo->SetValue("http://example.org/watch?v=1");
    wxWindow* first = g_pLeftView->m_wndList;  // the toolkit reports the list for its rows
    const auto inFirst = [&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == first || first->IsDescendant(focus));
    };
    first->SetFocus();
    ASSERT_TRUE(PumpUntil(inFirst));

    // Tab on from the first pane: the focus must pass the address box, a tool
    // button, the conversion settings and come back round to the first pane.
    CComboBoxURLVideo* address = frame->m_pUrlCombo;
    const auto inAddress = [&](wxWindow* focus) { return focus && (focus == address || address->IsDescendant(focus)); };
    bool sawAddress = false, sawTool = false, sawSettings = false, sawRightPane = false, backAtFirst = false;
    std::string trail;
    for (int i = 0; i < 60 && !backAtFirst; ++i) {
        Key(WXK_TAB);
        wxWindow* focus = wxWindow::FindFocus();
        trail += (focus ? wxString(focus->GetClassInfo()->GetClassName()) : wxString("none")).utf8_string() + " ";
        sawAddress |= inAddress(focus);
        sawTool |= GetFocusedToolPos(frame->GetToolBar()) >= 0;
        sawRightPane |= focus && g_pRightView->IsDescendant(focus);
        sawSettings |= focus && frame->m_convProperties->IsDescendant(focus);
        backAtFirst = sawAddress && focus && g_pLeftView->IsDescendant(focus);
    }
    EXPECT_TRUE(sawRightPane) << trail;
    EXPECT_TRUE(sawSettings) << trail;
    EXPECT_TRUE(sawAddress) << trail;
    EXPECT_TRUE(sawTool) << trail;
    EXPECT_TRUE(backAtFirst) << trail;

    // Alt+D from a file list: the whole address, selected, in the focused box.
    first->SetFocus();
    ASSERT_TRUE(PumpUntil(inFirst));
    Key('D', wxMOD_ALT);
    EXPECT_TRUE(inAddress(wxWindow::FindFocus()));
    long from = -1, to = -1;
    address->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, address->GetLastPosition());
}

TEST_F(UserSession, AtTheLeastSizeEveryControlLiesInsideTheWindow) {
    AppProfile().WriteProfileInt("MainFrame", "iWinState", 1);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // The user drags the window as small as it goes.
    frame->SetSize(300, 200);
    const auto outside = [&] {
        const wxRect window = frame->GetScreenRect();
        std::string found;
        std::function<void(wxWindow*)> check = [&](wxWindow* w) {
            for (wxWindow* child : w->GetChildren()) {
                if (!child->IsShown() || child->IsTopLevel()) continue;
                if (dynamic_cast<wxControl*>(child)) {
                    // A label may reach past the edge (its text is short); every
                    // control starts inside and shows enough of itself to be used.
                    const wxRect r = child->GetScreenRect();
                    const wxRect seen = r.Intersect(window);
                    const bool usable = dynamic_cast<wxStaticText*>(child) ? seen.width >= 8 : seen == r;
                    if (!window.Contains(r.GetTopLeft()) || !usable || r.width < 8 || r.height < 8)
                        found += wxString(child->GetClassInfo()->GetClassName()).utf8_string() + " '" +
                                 child->GetLabel().utf8_string() + "' ";
                }
                check(child);
            }
        };
        check(frame);
        return found;
    };
    // The window manager and the layout settle in their own time on a busy machine.
    PumpUntil([&] { return outside().empty(); }, 10s);
    EXPECT_EQ(outside(), "") << "window " << frame->GetSize().x << "x" << frame->GetSize().y;
    // The path boxes still show a path, not "/tm".
    for (CvsLeftView* pane : {static_cast<CvsLeftView*>(g_pLeftView), static_cast<CvsLeftView*>(g_pRightView)})
        EXPECT_GE(pane->m_wndPathCombo->GetSize().x, 150);
}

// The program itself, as the desktop starts it, twice in a row: closed while
// maximised, started again and restored by the window manager.
TEST(UserPlacement, ClosedMaximisedItComesBackUnmaximisedInThePreviousNormalSize) {
    ASSERT_TRUE(StartWindowManager());
    CProfileStore profile(AppProfile().Path());
    profile.WriteProfileInt("MainFrame", "Startup", 0);
    profile.WriteProfileInt("MainFrame", "ConfirmExit", 0);
    profile.Flush();
    const std::string program = "QUORVANE_SERVER_URL=http://127.0.0.1:9 " + BuildDir() + "/Halvergent";
    const auto startProgram = [&] {
        EXPECT_EQ(system((program + " >/dev/null 2>&1 &").c_str()), 0);
        std::string id = CommandOutput("timeout 20 xdotool search --sync --onlyvisible --name '^Quorvane$' | head -n1");
        id.erase(id.find_last_not_of("\n") + 1);
        EXPECT_FALSE(id.empty());
        EXPECT_TRUE(PumpUntil([&] { return CommandOutput("xprop -id " + id + " _NET_WM_STATE").find("MAXIMIZED_HORZ") != std::string::npos; }));
        return id;
    };
    const auto closeProgram = [&](const std::string& id) {
        CommandOutput("xdotool windowactivate --sync " + id + " key alt+F4");
        EXPECT_TRUE(PumpUntil([&] { return CommandOutput("xdotool search --onlyvisible --name '^Quorvane$'").empty(); }));
        PumpFor(500ms);
    };
    const auto size = [&](const std::string& id) {
        const std::string info = CommandOutput("xwininfo -id " + id);
        const auto value = [&](const char* key) {
            const auto at = info.find(key);
            return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + std::strlen(key));
        };
        return wxSize(value("Width: "), value("Height: "));
    };

    closeProgram(startProgram());  // a first start: maximised
    const auto stored = ReadWindowPlacement(CProfileStore(AppProfile().Path()));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->showCmd, 3u);
    const PlacementRect& r = stored->rcNormalPosition;
    const wxSize normal(r.right - r.left, r.bottom - r.top);
    EXPECT_GE(normal.x, 960);
    EXPECT_GE(normal.y, 560);

    const std::string id = startProgram();
    // The title bar's double click restores the window.
    CommandOutput("xdotool mousemove 640 8 click --repeat 2 --delay 80 1");
    ASSERT_TRUE(PumpUntil([&] { return CommandOutput("xprop -id " + id + " _NET_WM_STATE").find("MAXIMIZED") == std::string::npos; }));
    PumpFor(500ms);
    const wxSize restored = size(id);  // the window without the manager's frame
    EXPECT_NEAR(restored.x, normal.x, 12);
    EXPECT_NEAR(restored.y, normal.y, 40);
    closeProgram(id);
}

TEST_F(UserSession, F1OpensTheHelpWindowOnTheBooksContents) {
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    Key(WXK_F1);
    wxHtmlHelpFrame* help = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* h = dynamic_cast<wxHtmlHelpFrame*>(w); h && h->IsShownOnScreen()) help = h;
        return help != nullptr;
    }, 5s));
    ASSERT_TRUE(PumpUntil([&] { return !help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().empty(); }, 5s));
    EXPECT_FALSE(help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle().empty());
    EXPECT_FALSE(help->GetHelpWindow()->GetData()->GetContentsArray().empty());
}

// GTK hides menu pictures unless told; the commands' icons must show in the
// menus the user opens.
TEST_F(UserSession, OpenMenusShowTheCommandsIcons) {
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    const struct {
        int menuKey;
        int command;
    } cases[] = {{'F', ids::ID_FILE_OPEN}, {'E', ids::ID_EDIT_COPY}, {'V', ids::ID_TOGGLE_TRANSPARENCY}};
    for (const auto& c : cases) {
        wxMenuItem* item = frame->GetMenuBar()->FindItem(wxids::ToWx(c.command));
        ASSERT_NE(item, nullptr) << c.command;
        GtkWidget* row = item->GetMenuItem();
        Key(c.menuKey, wxMOD_ALT);
        ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(row); }, 3s)) << c.command;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        GtkWidget* image = GTK_IS_IMAGE_MENU_ITEM(row) ? gtk_image_menu_item_get_image(GTK_IMAGE_MENU_ITEM(row)) : nullptr;
#pragma GCC diagnostic pop
        ASSERT_NE(image, nullptr) << c.command;
        EXPECT_TRUE(gtk_widget_get_mapped(image)) << c.command;
        EXPECT_GE(gtk_widget_get_allocated_width(image), 16) << c.command;
        Key(WXK_ESCAPE);
        ASSERT_TRUE(PumpUntil([&] { return !gtk_widget_get_mapped(row); }, 3s)) << c.command;
    }
}

TEST_F(UserSession, RightClickOnAToolOrTheBarsEmptyPartOffersCustomize) {
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    wxToolBar* bar = frame->GetToolBar();
    const wxRect box = frame->m_pUrlCombo->GetScreenRect();
    const wxRect strip = bar->GetScreenRect();
    const wxPoint places[] = {
        {box.GetRight() + 30, strip.y + strip.height / 2},  // the Paste URL button
        {strip.GetRight() - 4, strip.y + strip.height / 2},  // right of Help: no tool
    };
    for (const wxPoint& at : places) {
        DialogAnswerer answer([](wxDialog*) { return wxID_CANCEL; });
        // The menu runs its own loop: choose its one item from outside.
        ASSERT_EQ(system("(sleep 1; xdotool key Down Return) >/dev/null 2>&1 &"), 0);
        ClickAt(at, wxMOUSE_BTN_RIGHT);
        ASSERT_TRUE(PumpUntil([&] { return !answer.titles().empty(); }, 5s)) << at.x;
        EXPECT_EQ(answer.titles().front(), "Customize");
    }
}

TEST_F(UserSession, InternetWithTheLeftColumnHiddenShowsOneBrowserView) {
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // Folders (a button the user adds through Customize) hides the left column.
    wxCommandEvent folders(wxEVT_MENU, wxids::ToWx(ids::ID_VIEW_FOLDERS));
    frame->ProcessWindowEvent(folders);
    ASSERT_FALSE(frame->m_wndSplitter->IsSplit());

    // The user types "Internet" into the right pane's path box, twice.
    wxComboBox* path = g_pRightView->m_wndPathCombo;
    for (int i = 0; i < 2; ++i) {
        path->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == path || path->IsDescendant(wxWindow::FindFocus()); }));
        path->SetValue("Internet");
        Key(WXK_RETURN);
        PumpFor(300ms);
    }
    int browsers = 0;
    for (wxWindow* child : frame->m_wndSplitter->GetChildren()) browsers += dynamic_cast<CInternetView*>(child) != nullptr;
    EXPECT_EQ(browsers, 1);
    EXPECT_NE(dynamic_cast<CInternetView*>(frame->m_wndSplitter->GetWindow1()), nullptr);
    EXPECT_TRUE(frame->m_wndSplitter->GetWindow1()->IsShownOnScreen());

    // Folders again: the left pane comes back beside the browser.
    frame->ProcessWindowEvent(folders);
    EXPECT_TRUE(frame->m_wndSplitter->IsSplit());
    EXPECT_EQ(frame->m_wndSplitter->GetWindow1(), g_pLeftView);
}

TEST_F(UserSession, StoredTransparencyIsOnTheWindowRightAfterStart) {
    ASSERT_EQ(system("(xcompmgr >/dev/null 2>&1 &)"), 0);
    AppProfile().WriteProfileInt("MainFrame", "CloakingDeviceEnable", 1);
    AppProfile().WriteProfileInt("MainFrame", "CloakingTransparencyValue", 50);
    AppProfile().WriteProfileInt("MainFrame", "CloakingDevicePrompt", 0);
    AppProfile().WriteProfileInt("MainFrame", "CloakingDeviceDisableOnStart", 0);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    const std::string command = "xprop -id " + Xid(frame).utf8_string() + " _NET_WM_WINDOW_OPACITY";
    // The window's opacity as a fraction, or -1 without the property (opaque).
    const auto opacity = [&] {
        const std::string out = CommandOutput(command);
        const auto at = out.find("= ");
        return at == std::string::npos ? -1.0 : std::stod(out.substr(at + 2)) / 4294967295.0;
    };
    PumpUntil([&] { return opacity() >= 0; }, 3s);
    EXPECT_NEAR(opacity(), 128 / 255.0, 0.001);  // 50 %: alpha 255 - 127

    // Ctrl+Enter turns it off: the window is opaque again.
    Key(WXK_RETURN, wxMOD_CONTROL);
    PumpFor(300ms);
    const double after = opacity();
    EXPECT_TRUE(after < 0 || after > 0.999) << after;
}

namespace {

// How many points of a window's area, 4 pixels apart, the screen shows near
// the colour (read back from the X server's root window).
int PointsShowing(wxWindow* window, const wxColour& colour) {
    const wxRect r = window->GetScreenRect();
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
    if (!shot) return 0;
    const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
    const guchar* px = gdk_pixbuf_get_pixels(shot);
    int count = 0;
    for (int y = 0; y < r.height; y += 4)
        for (int x = 0; x < r.width; x += 4) {
            const guchar* p = px + y * stride + x * channels;
            count += std::abs(p[0] - colour.Red()) + std::abs(p[1] - colour.Green()) + std::abs(p[2] - colour.Blue()) < 60;
        }
    g_object_unref(shot);
    return count;
}

}  // namespace

TEST_F(UserSession, PngAndJpegShowTheirPixelsAndOpenTheExpandedViewThatEscCloses) {
    TempDir dir;
    // Magenta pictures with a green band, so no third of them is of one colour.
    for (const char* name : {"band.png", "band.jpg"})
        ASSERT_EQ(system(("ffmpeg -v error -y -f lavfi -i 'color=c=0xff00ff:s=300x200,drawbox=y=0:w=300:h=30:color=0x00ff00:t=fill' "
                          "-frames:v 1 '" + dir.file(name) + "'").c_str()), 0);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    g_pLeftView->SelectPath(dir.path().string());
    CShellListCtrl* list = g_pLeftView->m_wndList;
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 2; }));
    ASSERT_TRUE(PumpUntil([&] { return frame->m_fileProperties->GetDialog() != nullptr; }));
    CFilePropDlg* pane = frame->m_fileProperties->GetDialog();
    wxWindow* picture = pane->GetControl(1000);
    ASSERT_NE(picture, nullptr);

    for (int row = 0; row < 2; ++row) {
        wxRect r;
        ASSERT_TRUE(list->GetItemRect(row, r));
        ClickAt(list->ClientToScreen(wxPoint(r.x + 30, r.y + r.height / 2)));  // below the header
        const wxString name = list->GetItemText(row);
        EXPECT_TRUE(PumpUntil([&] { return PointsShowing(picture, *wxGREEN) > 5 && PointsShowing(picture, wxColour(255, 0, 255)) > 20; }, 5s))
            << name;

        // A click on the picture opens the expanded view; Esc closes it. The
        // view is modal: a timer looks at it and presses Esc from its loop.
        CImagePreview* view = nullptr;
        bool shown = false;
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* v = dynamic_cast<CImagePreview*>(w); v && v->IsShownOnScreen()) view = v;
            if (!view || PointsShowing(view, wxColour(255, 0, 255)) < 100) return;
            shown = true;
            watch.Stop();
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        watch.Start(200);
        ClickAt(picture->GetScreenRect().GetPosition() + wxPoint(40, 40));
        PumpUntil([&] { return shown; }, 5s);
        watch.Stop();
        EXPECT_TRUE(shown) << name;
        ASSERT_NE(view, nullptr) << name;
        EXPECT_TRUE(PumpUntil([] {
            for (wxWindow* w : wxTopLevelWindows)
                if (dynamic_cast<CImagePreview*>(w) && w->IsShown()) return false;
            return true;
        }, 3s)) << name;
    }
}

// The real program through a session a user has: start, browse, select a
// picture and a video, open and close Options, quit. Its console stays clean.
TEST(UserConsole, ANormalSessionPrintsNoGtkOrToolkitWarning) {
    ASSERT_TRUE(StartWindowManager());
    TempDir dir;
    ASSERT_EQ(system(("ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=10 -t 2 -pix_fmt yuv420p '" +
                      dir.file("clip.mp4") + "' && ffmpeg -v error -y -f lavfi -i testsrc=size=300x200 -frames:v 1 '" +
                      dir.file("pic.png") + "'").c_str()), 0);
    CProfileStore profile(AppProfile().Path());
    profile.WriteProfileInt("MainFrame", "Startup", 0);
    profile.WriteProfileInt("MainFrame", "ConfirmExit", 0);
    profile.WriteProfileInt("MainFrame", "SlideShow", 1);
    profile.WriteProfileString("MainFrame", "sLeftPath", dir.path().string());
    profile.WriteProfileString("MainFrame", "sRightPath", dir.path().string());
    profile.Flush();
    const std::string err = dir.file("stderr.log");
    ASSERT_EQ(system(("QUORVANE_SERVER_URL=http://127.0.0.1:9 " + BuildDir() + "/Halvergent >/dev/null 2>'" + err + "' &").c_str()), 0);
    std::string id = CommandOutput("timeout 20 xdotool search --sync --onlyvisible --name '^Quorvane$' | head -n1");
    id.erase(id.find_last_not_of("\n") + 1);
    ASSERT_FALSE(id.empty());
    PumpFor(2s);
    // Rows of the left list (maximised 1280x800 under openbox): the video, then
    // the picture; each shown for a while, the video through slide-show ticks;
    // then Options, Help, and quit.
    const std::string session =
        "xdotool windowactivate --sync " + id + " mousemove 60 187 click 1 sleep 12 "
        "mousemove 60 210 click 1 sleep 2 key alt+t sleep 1 key Up Return sleep 2 key Escape sleep 1 "
        "key F1 sleep 2 windowactivate --sync " + id + " sleep 1 key alt+F4";
    CommandOutput(session);
    EXPECT_TRUE(PumpUntil([&] { return CommandOutput("xdotool search --onlyvisible --name '^Quorvane$'").empty(); }, 10s));
    PumpFor(1s);
    const std::string log = ReadFile(err);
    EXPECT_EQ(log.find("Gtk-CRITICAL"), std::string::npos) << log;
    EXPECT_EQ(log.find("Gtk-WARNING"), std::string::npos) << log;
    EXPECT_EQ(log.find("assert \""), std::string::npos) << log;  // a wxWidgets assertion
    EXPECT_EQ(log.find("Debug:"), std::string::npos) << log;
}

// Started where no session bus runs (no address, no bus socket in the runtime
// folder), the program starts none: the dbus-launch first on PATH never runs.
TEST(UserConsole, WithoutASessionBusTheStartLaunchesNoBus) {
    ASSERT_TRUE(StartWindowManager());
    TempDir dir;
    const std::string launched = dir.file("launched");
    const std::string launcher = dir.write("bin/dbus-launch", "#!/bin/sh\necho \"$@\" >> '" + launched + "'\nexit 1\n");
    ASSERT_EQ(chmod(launcher.c_str(), 0755), 0);
    CProfileStore profile(AppProfile().Path());
    profile.WriteProfileInt("MainFrame", "Startup", 0);
    profile.WriteProfileInt("MainFrame", "ConfirmExit", 0);
    profile.Flush();
    ASSERT_EQ(system(("env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR PATH='" + dir.file("bin") +
                      "':\"$PATH\" QUORVANE_SERVER_URL=http://127.0.0.1:9 " + BuildDir() +
                      "/Halvergent >/dev/null 2>&1 &").c_str()), 0);
    std::string id = CommandOutput("timeout 20 xdotool search --sync --onlyvisible --name '^Quorvane$' | head -n1");
    id.erase(id.find_last_not_of("\n") + 1);
    ASSERT_FALSE(id.empty());
    PumpFor(1s);
    CommandOutput("xdotool windowactivate --sync " + id + " key alt+F4");
    EXPECT_TRUE(PumpUntil([&] { return CommandOutput("xdotool search --onlyvisible --name '^Quorvane$'").empty(); }, 10s));
    EXPECT_NE(access(launched.c_str(), F_OK), 0) << "dbus-launch ran with: " << ReadFile(launched);
}
