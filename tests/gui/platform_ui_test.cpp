/*
 * Tests the platform UI helpers: PumpPendingMessages and its guard against nesting and other
 * threads, the folder chooser BrowseForFolder when cancelled and when really shown, and
 * GetShellFileIcon's sizes and link badge. The pump tests queue callbacks with CallAfter, then
 * check the order they ran in and that g_bPumpingMessages is false again afterwards. The browse
 * tests install a DialogAnswerer, which sees each dialog as it opens and either answers it with an
 * id or, given wxID_NONE, lets it show for real. The shown chooser is then accepted through GTK
 * from a timer.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/timer.h>

#include <thread>

#include "platform/ui/browse_for_folder.h"
#include "platform/ui/pump_messages.h"
#include "platform/ui/shell_file_icon.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

// The outer pump dispatches "first". Its nested pump sees g_bPumpingMessages set and returns
// without dispatching, so "second" runs only after "first done".
TEST(PumpPendingMessages, NestedCallFromADispatchedHandlerReturnsAtOnce) {
    std::vector<std::string> order;
    wxTheApp->CallAfter([&] {
        order.push_back("first");
        EXPECT_TRUE(g_bPumpingMessages.load());
        PumpPendingMessages();  // must not dispatch "second" from inside "first"
        order.push_back("first done");
    });
    wxTheApp->CallAfter([&] { order.push_back("second"); });

    PumpPendingMessages();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first done", "second"}));
    EXPECT_FALSE(g_bPumpingMessages.load());
}

TEST(PumpPendingMessages, DoesNothingOnAWorkerThread) {
    bool ran = false;
    wxTheApp->CallAfter([&] { ran = true; });
    // A pump on a worker thread must leave the main thread's queued callback alone; the later call
    // on the main thread is the one that runs it.
    std::thread worker([] { PumpPendingMessages(); });
    worker.join();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(g_bPumpingMessages.load());
    PumpPendingMessages();
    EXPECT_TRUE(ran);
}

TEST(BrowseForFolder, CancelLeavesTheResultUntouched) {
    testsupport::TempDir dir;
    std::string message;
    // Every dialog is cancelled, and the message is recorded only from the directory dialog.
    testsupport::DialogAnswerer answer([&](wxDialog* dialog) {
        if (auto* dir = dynamic_cast<wxDirDialog*>(dialog)) message = dir->GetMessage().utf8_string();
        return wxID_CANCEL;
    });
    std::string chosen = "unchanged";
    // On Cancel the call returns false and the output string keeps what it held before.
    EXPECT_FALSE(BrowseForFolder(dir.path().string(), chosen, "Choose a folder", nullptr));
    EXPECT_EQ(chosen, "unchanged");
    // With no caption set, the title is expected to be "Create Folder", while the prompt text goes
    // into the dialog's message.
    EXPECT_EQ(answer.titles(), std::vector<std::string>{"Create Folder"});
    EXPECT_EQ(message, "Choose a folder");
}

// Presses the accept button of a GTK dialog, through GTK itself.
void AcceptGtkDialog(wxDialog* dialog) {
    using Response = void (*)(void*, int);
    // The symbol is resolved at run time from the process's loaded libraries, and the assertion
    // stops the helper if it is absent.
    auto respond = reinterpret_cast<Response>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    ASSERT_NE(respond, nullptr);
    respond(dialog->GetHandle(), -3 /* GTK_RESPONSE_ACCEPT */);
}

TEST(BrowseForFolder, AcceptingTheShownDialogGivesTheStartFolder) {
    testsupport::ScopedEnv settings("GSETTINGS_BACKEND", "memory");  // the chooser saves its state
    testsupport::TempDir dir;
    // This caption becomes the chooser's title, checked at the end.
    g_strBrowseCaption = "Send to Disk";
    wxDialog* shown = nullptr;
    testsupport::DialogAnswerer answer([&](wxDialog* dialog) {
        shown = dialog;
        return wxID_NONE;  // show it for real
    });
    int ticks = 0;
    wxTimer timer;
    // The timer fires every 100 ms and counts only once the dialog is shown. From the fifth tick
    // (about half a second) it presses accept on each tick. At tick 50 (about five seconds) it
    // cancels, so a dialog that ignores the accept ends the test with a failure instead of hanging
    // it.
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!shown) return;
        // Give the chooser a moment to load its start folder; never hang.
        if (++ticks >= 5) AcceptGtkDialog(shown);
        if (ticks == 50) shown->EndModal(wxID_CANCEL);
    });
    timer.Start(100);
    std::string chosen;
    EXPECT_TRUE(BrowseForFolder(dir.path().string(), chosen, "Choose a folder", nullptr));
    timer.Stop();
    // The accepted result is the start folder with a trailing slash.
    EXPECT_EQ(chosen, dir.path().string() + "/");
    EXPECT_EQ(answer.titles(), std::vector<std::string>{"Send to Disk"});
}

TEST(GetShellFileIcon, GivesTheTypeIconAtTheAskedSizeForAMissingFile) {
    // Each of these kinds must give an icon exactly ShellIconPixels(kind) square, even though the
    // path does not exist.
    for (int kind : {0, 1, 2, 4}) {
        SCOPED_TRACE(kind);
        const int pixels = ShellIconPixels(kind);
        wxBitmap icon = GetShellFileIcon("/no/such/folder/a.mp4", kind, false);
        ASSERT_TRUE(icon.IsOk());
        EXPECT_EQ(icon.GetWidth(), pixels);
        EXPECT_EQ(icon.GetHeight(), pixels);
    }
    // Kind 7 is outside the listed ones and still maps to 32 pixels.
    EXPECT_EQ(ShellIconPixels(7), 32);
}

TEST(GetShellFileIcon, LinkOverlayChangesTheLowerLeftCorner) {
    wxImage plain = GetShellFileIcon("a.mp4", 2, false).ConvertToImage();
    wxImage linked = GetShellFileIcon("a.mp4", 2, true).ConvertToImage();
    ASSERT_TRUE(plain.IsOk() && linked.IsOk());
    ASSERT_EQ(linked.GetWidth(), 48);
    // The rectangle is half-open, [x0,x1) by [y0,y1). Only red and alpha are compared.
    const auto differs = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (plain.GetRed(x, y) != linked.GetRed(x, y) || plain.GetAlpha(x, y) != linked.GetAlpha(x, y))
                    return true;
        return false;
    };
    // The 48-pixel icon splits into 24-pixel quarters. The lower-left quarter must change and the
    // upper-right one must not.
    EXPECT_TRUE(differs(0, 24, 24, 48));
    EXPECT_FALSE(differs(24, 0, 48, 24)) << "only the badge's corner changes";
}
