// Runs an update download the way the program does, for bench/update.
//
//   update_driver plain <feed url> <program folder>
//       reads and checks the signed feed (RunUpdateCheck, the public key in
//       the program folder), then times DownloadUpdateFiles into the program
//       folder and the private temporary folder; prints "<download ms>
//       <bytes>". Without a display.
//   update_driver parts <feed url> <program folder>
//       the same release's first file split into the download's two costs:
//       prints "<fetch ms> <hash ms>", the platform client's fetch to a file
//       (written, flushed to disk and renamed) and the SHA-256 pass over it.
//   update_driver dialog <feed url> <program folder>
//       the download dialog (CPT_DownloadUpdate, its worker and its 100 ms
//       repaint) on a main window, plus a 50 ms timer whose ticks are
//       recorded; prints "<download ms> <largest gap between ticks ms>
//       <ticks>". Needs a display.
//
// The feed is checked before the clock starts; the times cover the files only.
#include <unistd.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ui/gui_explorer_app.h"
#include "app/ui/main_frame.h"
#include "platform/http_client.h"
#include "platform/paths.h"
#include "updater/ui/updater_dialogs.h"
#include "updater/update_check.h"
#include "updater/update_crypto.h"
#include "updater/update_download.h"
#include "updater/update_globals.h"
#include "updater/update_names.h"
#include "updater/update_state.h"

wxIMPLEMENT_APP_NO_MAIN(CGUI_ExplorerApp);

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// The release the feed offers, or exits with the check's reason.
UpdateCheckResult CheckFeed(const std::string& feedUrl, const std::string& programFolder) {
    UpdateCheckSettings settings;
    settings.feedUrl = feedUrl;
    settings.tempFolder = GetTempFolder();
    settings.programFolder = programFolder;
    settings.installedVersion = "2000.01.01";
    UpdateCheckResult result = RunUpdateCheck(settings);
    if (result.outcome != UpdateCheckOutcome::Available || result.files.empty()) {
        std::fprintf(stderr, "update_driver: no release to download: %s\n", result.problem.c_str());
        std::exit(1);
    }
    return result;
}

UpdateDownloadPlan PlanFor(const UpdateCheckResult& release, const std::string& programFolder) {
    UpdateDownloadPlan plan;
    plan.files = release.files;
    plan.version = release.info.version;
    plan.programFolder = programFolder;
    plan.tempFolder = GetTempFolder();
    plan.programFileName = "Halvergent";
    return plan;
}

long long TotalBytes(const UpdateDownloadPlan& plan) {
    long long total = 0;
    for (const UpdateFile& f : plan.files) total += f.size;
    return total;
}

int RunPlain(const std::string& feedUrl, const std::string& programFolder) {
    const UpdateDownloadPlan plan = PlanFor(CheckFeed(feedUrl, programFolder), programFolder);
    std::atomic<bool> cancel{false};
    const auto t0 = Clock::now();
    // The dialog's worker passes a callback that copies the progress under a
    // lock; an empty one would spare work the program does.
    long long calls = 0;
    const UpdateDownloadOutcome outcome =
        DownloadUpdateFiles(plan, &cancel, [&](const UpdateDownloadProgress&) { ++calls; });
    const long long ms = MsSince(t0);
    if (outcome.result != UpdateDownloadResult::Complete) {
        std::fprintf(stderr, "update_driver: download did not complete: %s\n", outcome.error.c_str());
        return 1;
    }
    std::printf("%lld %lld\n", ms, TotalBytes(plan));
    return 0;
}

int RunParts(const std::string& feedUrl, const std::string& programFolder) {
    const UpdateCheckResult release = CheckFeed(feedUrl, programFolder);
    const UpdateFile& file = release.files.front();
    HttpRequest request;
    request.url = file.url;
    request.headers = {"Accept: */*"};
    request.userAgent = "VU999";
    request.totalTimeoutMs = 60L * 60 * 1000;
    request.maxBodyBytes = static_cast<std::uint64_t>(file.size);
    request.saveToFile = GetTempFolder() + "parts.bin";
    request.onProgress = [](std::uint64_t, std::uint64_t) {};
    auto t0 = Clock::now();
    const HttpResponse response = HttpFetch(request);
    const long long fetchMs = MsSince(t0);
    if (!response.ok || response.status != 200) {
        std::fprintf(stderr, "update_driver: fetch failed: %s\n", response.error.c_str());
        return 1;
    }
    t0 = Clock::now();
    const std::string sum = Sha256OfFile(request.saveToFile);
    const long long hashMs = MsSince(t0);
    std::remove(request.saveToFile.c_str());
    if (sum != file.sha256) {
        std::fprintf(stderr, "update_driver: checksum differs\n");
        return 1;
    }
    std::printf("%lld %lld\n", fetchMs, hashMs);
    return 0;
}

// Records the gaps between the ticks of a 50 ms timer and ends the event loop
// once the dialog's download has ended.
class TickRecorder : public wxEvtHandler {
public:
    TickRecorder(CPT_DownloadUpdate* dialog, wxEventLoopBase* loop) : m_dialog(dialog), m_loop(loop) {
        m_timer.SetOwner(this);
        Bind(wxEVT_TIMER, &TickRecorder::OnTick, this);
    }
    void Start() {
        m_last = Clock::now();
        m_timer.Start(50);
    }
    long long maxGapMs = 0;
    long long ticks = 0;

private:
    void OnTick(wxTimerEvent&) {
        const auto now = Clock::now();
        maxGapMs = std::max<long long>(
            maxGapMs, std::chrono::duration_cast<std::chrono::milliseconds>(now - m_last).count());
        m_last = now;
        ++ticks;
        if (!m_dialog->IsDownloading()) {
            m_timer.Stop();
            m_loop->Exit();
        }
    }
    CPT_DownloadUpdate* m_dialog;
    wxEventLoopBase* m_loop;
    wxTimer m_timer;
    Clock::time_point m_last;
};

int RunDialog(int argc, char** argv, const std::string& feedUrl, const std::string& programFolder) {
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "update_driver: cannot start wxWidgets (no display?)\n");
        return 1;
    }
    int rc = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        const UpdateCheckResult release = CheckFeed(feedUrl, programFolder);
        const UpdateDownloadPlan plan = PlanFor(release, programFolder);
        SetUpdateInfo(release.info);
        UpdateFolders() = {plan.programFolder, plan.tempFolder, plan.programFileName};

        // The main window itself, without its content: the dialog reads the
        // release from it and animates only while it is on screen.
        auto* frame = new CMainFrame();
        frame->m_arrUpdateFiles = release.files;
        frame->m_nUpdateState = UPDATE_DOWNLOADING;
        frame->Show();
        // Not registered as the frame's download dialog: its end then only
        // repaints, without moving on to the next dialog.
        auto* dialog = new CPT_DownloadUpdate(frame);
        dialog->SetUpdateName(g_strUpdateName);
        dialog->Show();
        for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);  // on screen first

        TickRecorder recorder(dialog, &loop);
        const auto t0 = Clock::now();
        dialog->DownloadUpdateFiles();
        recorder.Start();
        loop.Run();
        const long long ms = MsSince(t0);
        // "version.info" is written only when every file arrived and matched.
        if (::access((plan.tempFolder + kUpdateVersionFile).c_str(), F_OK) != 0) {
            std::fprintf(stderr, "update_driver: the download did not complete: %s\n",
                         dialog->m_strProgress.c_str());
            rc = 1;
        } else {
            std::printf("%lld %lld %lld\n", ms, recorder.maxGapMs, recorder.ticks);
        }
        dialog->Destroy();
        frame->Destroy();
        wxTheApp->Yield(true);
    }
    wxEntryCleanup();
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: update_driver plain|parts|dialog <feed url> <program folder>\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::string feedUrl = argv[2];
    const std::string programFolder = WithTrailingSlash(argv[3]);
    if (mode == "plain") return RunPlain(feedUrl, programFolder);
    if (mode == "parts") return RunParts(feedUrl, programFolder);
    if (mode == "dialog") return RunDialog(argc, argv, feedUrl, programFolder);
    std::fprintf(stderr, "update_driver: unknown mode %s\n", mode.c_str());
    return 2;
}
