#pragma once
#include <wx/frame.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "capture/download_progress_text.h"
#include "capture/download_worker.h"

class wxButton;
class wxGauge;
class wxStaticText;

// The downloader's window: the page, the file, a progress bar, the bytes, rate
// and time left, and Cancel, for a download already running on its worker.
// On success the window shows the finished bar and closes by itself once that
// has been drawn and read (at once when it is minimised); a failure stays in
// the window with its reason until it is closed; Cancel (or closing the
// window, or the cancel flag set from outside) stops the download, which then
// removes its partial file. Esc is Cancel, or Close once the result shows; the
// cancel flag set from outside (a signal) ends the window at every stage.
class CDownloadProgressFrame : public wxFrame {
public:
    // `cancel` is the worker's job's cancel flag and outlives the window;
    // `onEnded` receives the exit code (DownloaderExit) when the window goes
    // away.
    CDownloadProgressFrame(std::unique_ptr<DownloadWorker> worker, std::atomic<bool>* cancel,
                           std::function<void(int)> onEnded);
    ~CDownloadProgressFrame() override;

    bool IsFinished() const { return m_finished; }
    int ExitCode() const { return m_result.exitCode; }
    void Cancel();

    wxStaticText* m_wndPage = nullptr;
    wxStaticText* m_wndFile = nullptr;
    wxGauge* m_wndGauge = nullptr;
    wxStaticText* m_wndStatus = nullptr;
    wxButton* m_btnCancel = nullptr;

private:
    void OnCancelOrClose();
    // What the worker did since: a new file, or the end.
    void OnWorkerChanged();
    // The worker began writing `path`.
    void OnTransferStarted(const std::string& path);
    // The bytes, rate and time left as they are now; the cancel flag.
    void OnRefresh();
    // The file being written: its path in the window, its name in the caption.
    void ShowFile(const std::string& path);
    void OnFinished(const VideoDownloadResult& result);
    void OnClose(wxCloseEvent& e);

    std::atomic<bool>* m_cancel;
    std::function<void(int)> m_onEnded;
    std::unique_ptr<DownloadWorker> m_worker;
    std::string m_shownPath;
    bool m_transferring = false;
    std::chrono::steady_clock::time_point m_transferStart;
    DownloadRateMeter m_meter;
    bool m_finished = false;
    VideoDownloadResult m_result;
    wxTimer m_closeTimer;
    wxTimer m_refreshTimer;
};
