/*
 * Starts one page fetch and runs a nested event loop until the fetch's callback or the user's
 * Cancel ends it, so the caller gets the result as a plain return while windows keep painting. A
 * shared Wait record ties together the callback, the cancel handlers and the show timer: whichever
 * acts first sets `over`, and every later one returns at once. The waiting dialog is built hidden
 * and shown by a one-shot timer only when the fetch outlasts kShowAfterMs.
 */
#include "capture/ui/page_wait_dialog.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <memory>

#include "app/ui/app_strings.h"
#include "capture/ui/page_fetches.h"

namespace {

// A fetch that answers sooner shows no window at all.
constexpr int kShowAfterMs = 300;

// Held through shared_ptr so the fetch's callback, which can run after this function returned,
// still finds it.
struct Wait {
    wxGUIEventLoop* loop = nullptr;
    bool over = false;
    bool cancelled = false;
    PageInfo info;

    // Ends the wait once; the loop is exited only while it runs, since the callback may come
    // before the loop starts or after it ended.
    void End() {
        if (over) return;
        over = true;
        if (loop && loop->IsRunning()) loop->Exit();
    }
};

}  // namespace

bool FetchPageWhileWaiting(wxWindow* owner, CPageFetches& fetches, const std::string& url, PageInfo* info) {
    auto wait = std::make_shared<Wait>();
    // Every window stops taking input (a click, a key, a close) until the
    // fetch ends; the waiting window, made after this, takes its own.
    wxWindowDisabler hold;

    fetches.Start(
        url,
        [wait](PageInfo result, bool newest) {
            // After a Cancel the result still comes back; it is dropped here.
            if (wait->over) return;
            // A later fetch took the caption: this one has nothing more to do.
            if (newest) wait->info = std::move(result);
            else wait->cancelled = true;
            wait->End();
        },
        false);

    wxDialog* dialog = new wxDialog(owner, wxID_ANY, AppTitle(), wxDefaultPosition, wxDefaultSize, wxCAPTION,
                                    kPageWaitWindowName);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(dialog, wxID_ANY, "Getting the page's title from\n" + wxString::FromUTF8(url),
                                  wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_MIDDLE);
    text->SetMaxSize(wxSize(dialog->FromDIP(420), -1));
    sizer->Add(text, 0, wxALL | wxEXPAND, dialog->FromDIP(12));
    auto* cancel = new wxButton(dialog, wxID_CANCEL, "Cancel");
    sizer->Add(cancel, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, dialog->FromDIP(12));
    dialog->SetSizerAndFit(sizer);
    dialog->CentreOnParent();
    // Sets `cancelled` before `over`, so the late result is ignored at the check above; the
    // button, closing the window and Escape all come here.
    const auto onCancel = [wait, &fetches] {
        if (wait->over) return;
        wait->cancelled = true;
        fetches.CancelRunning();
        wait->End();
    };
    cancel->Bind(wxEVT_BUTTON, [onCancel](wxCommandEvent&) { onCancel(); });
    dialog->Bind(wxEVT_CLOSE_WINDOW, [onCancel](wxCloseEvent&) { onCancel(); });
    dialog->Bind(wxEVT_CHAR_HOOK, [onCancel](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE) onCancel();
        else e.Skip();
    });
    // Stopped before the dialog is destroyed, so a pending tick never shows a destroyed window.
    wxTimer show;
    show.Bind(wxEVT_TIMER, [dialog, cancel, wait](wxTimerEvent&) {
        if (wait->over) return;
        dialog->Show();
        cancel->SetFocus();
    });
    show.StartOnce(kShowAfterMs);

    // Skipped when the fetch already answered; the loop pointer is cleared afterwards so End never
    // touches the local loop once it is gone.
    if (!wait->over) {
        wxGUIEventLoop loop;
        wait->loop = &loop;
        loop.Run();
        wait->loop = nullptr;
    }
    show.Stop();
    dialog->Destroy();
    // A fetch replaced by a later one counts as cancelled too; `info` then stays untouched.
    if (wait->cancelled) return false;
    *info = std::move(wait->info);
    return true;
}
