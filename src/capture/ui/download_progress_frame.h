#pragma once
#include <wx/frame.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "capture/video_download.h"

class wxButton;
class wxGauge;
class wxStaticText;

// The downloader's window: the page, the file, a progress bar, the bytes, rate
// and time left, and Cancel. The download runs on a worker started at once.
// On success the window shows the finished bar and closes by itself after a
// moment; a failure stays in the window with its reason until it is closed;
// Cancel (or closing the window, or the cancel flag set from outside) stops
// the download, which then removes its partial file.
class CDownloadProgressFrame : public wxFrame {
public:
    // `cancel` outlives the window; `onEnded` receives the exit code
    // (DownloaderExit) when the window goes away.
    CDownloadProgressFrame(VideoDownloadJob job, std::atomic<bool>* cancel, std::function<void(int)> onEnded);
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
    void OnProgress(const std::string& path, std::uint64_t got, std::uint64_t total);
    // The file being written: its path in the window, its name in the caption.
    void ShowFile(const std::string& path);
    void OnFinished(const VideoDownloadResult& result);
    void OnClose(wxCloseEvent& e);

    std::atomic<bool>* m_cancel;
    std::function<void(int)> m_onEnded;
    std::thread m_worker;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    bool m_finished = false;
    VideoDownloadResult m_result;
    wxTimer m_closeTimer;
};
