// Tarskdownloader -pt "3ns:<address>" "<folder>/<name>"
// Saves the video of the page at <address> into <folder> as <name>.<ext>,
// showing its progress in a window, or on standard error without a display.
// Environment: TARSKDOWNLOADER_OVER="x,y,width,height" opens the window
// centred over that rectangle (the calling program's window);
// TARSKDOWNLOADER_OWNER=<window id> keeps it above that window;
// TARSKDOWNLOADER_STALL_SECONDS=n ends a transfer that stays under the
// low-speed limit for n seconds (default 60).
#include <signal.h>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/init.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "capture/capture_text.h"
#include "capture/download_handoff.h"
#include "capture/download_progress_text.h"
#include "capture/download_worker.h"
#include "capture/downloader_exit.h"
#include "capture/page_info.h"
#include "capture/ui/download_progress_frame.h"
#include "capture/video_download.h"
#include "platform/shell_open.h"
#include "platform/ui/foreign_owner.h"
#include "platform/ui/toolkit_start.h"

namespace {

std::atomic<bool> g_cancel{false};

void OnSignal(int) { g_cancel = true; }

int Usage(const char* why) {
    std::fprintf(stderr, "Tarskdownloader: %s\nusage: Tarskdownloader -pt 3ns:<web address> <folder>/<name>\n", why);
    return kDownloadBadArguments;
}

// One progress line on standard error.
class ProgressLine {
public:
    void operator()(const std::string& name, std::uint64_t got, std::uint64_t total) {
        const auto now = std::chrono::steady_clock::now();
        if (got < m_meter.Received()) {  // another address of the page: a new transfer
            m_meter = DownloadRateMeter(got);  // what arrived before this look counts for no rate
            m_start = now;
        }
        m_meter.Note(got, std::chrono::duration<double>(now - m_start).count());
        std::fprintf(stderr, "%s: %s\n", name.c_str(),
                     DownloadProgressText(got, total, m_meter.Rate(), m_meter.Waiting()).c_str());
    }

private:
    DownloadRateMeter m_meter;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// The progress every half second, and the outcome.
int RunInTerminal(DownloadWorker& worker) {
    ProgressLine progress;
    for (bool ended = false; !ended;) {
        ended = worker.WaitFor(std::chrono::milliseconds(500));
        if (const std::string path = worker.Path(); !path.empty()) progress(path, worker.Received(), worker.Total());
    }
    const VideoDownloadResult result = *worker.Result();
    if (result.exitCode == kDownloadOk)
        std::fprintf(stderr, "Saved %s\n", result.path.c_str());
    else if (result.exitCode == kDownloadCancelled)
        std::fprintf(stderr, "Download cancelled.\n");
    else
        std::fprintf(stderr, "Download failed: %s\n", result.message.c_str());
    return result.exitCode;
}

// The window's application: it ends when the progress window goes away.
class DownloaderApp : public wxApp {
public:
    std::unique_ptr<DownloadWorker>* worker = nullptr;  // handed to the window
    std::optional<WindowRect> over;
    std::string owner;
    int exitCode = kDownloadCancelled;
    bool OnInit() override {
        // The command line is ours, not the toolkit's: no wxApp::OnInit.
        auto* frame = new CDownloadProgressFrame(std::move(*worker), &g_cancel, [this](int code) { exitCode = code; });
        if (over) {
            const wxRect screen = wxGetClientDisplayRect();
            const wxSize size = frame->GetSize();
            const WindowRect at =
                CentreOver(*over, size.x, size.y, {screen.x, screen.y, screen.width, screen.height});
            frame->Move(at.x, at.y);
        } else {
            frame->Centre();
        }
        SetForeignOwner(frame, owner);
        frame->Show();
        return true;
    }
};

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

// The exit code, or -1 when no window could be opened (the worker is then
// still ours).
int RunWithWindow(std::unique_ptr<DownloadWorker>& worker, char* program) {
    auto* app = new DownloaderApp;
    app->worker = &worker;
    if (const char* over = std::getenv(kDownloaderOverEnv)) app->over = ParseWindowRect(over);
    if (const char* owner = std::getenv(kDownloaderOwnerEnv)) app->owner = owner;
    wxApp::SetInstance(app);
    int wxArgc = 1;  // the toolkit sees none of our arguments
    char* wxArgv[] = {program, nullptr};
    if (!StartToolkitWithoutGl([&] { return wxEntryStart(wxArgc, wxArgv); })) {
        wxApp::SetInstance(nullptr);
        delete app;
        return -1;
    }
    int code = kDownloadCancelled;
    if (app->CallOnInit()) {
        app->OnRun();
        code = app->exitCode;
    }
    wxEntryCleanup();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[1]) != "-pt") return Usage("expected three arguments");
    const std::string address = argv[2];
    if (address.rfind("3ns:", 0) != 0) return Usage("the address must follow \"3ns:\"");
    const std::string url = TrimSpace(address.substr(4));
    if (!IsWebAddress(url)) return Usage("only http and https addresses can be downloaded");
    const std::string target = argv[3];
    const std::size_t slash = target.rfind('/');
    if (target.empty() || target[0] != '/' || slash == std::string::npos) return Usage("the target must be an absolute path");
    const std::string folder = target.substr(0, slash + 1);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Usage("the target folder does not exist");
    // The name comes from a page title: made safe again here.
    const std::string stem = MakeSafeFileName(target.substr(slash + 1));

    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);

    VideoDownloadJob job{url, folder, stem, &g_cancel, {}};
    if (const char* stall = std::getenv("TARSKDOWNLOADER_STALL_SECONDS")) {
        char* end = nullptr;
        const long seconds = std::strtol(stall, &end, 10);
        if (*stall && !*end && seconds > 0) job.stallSeconds = seconds;
    }
    // The transfer starts now, while a window's toolkit starts beside it.
    auto worker = std::make_unique<DownloadWorker>(std::move(job));
    if (HasDisplay()) {
        const int code = RunWithWindow(worker, argv[0]);
        if (code >= 0) return code;
    }
    return RunInTerminal(*worker);
}
