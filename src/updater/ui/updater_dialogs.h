#pragma once
#include <wx/dialog.h>
#include <wx/timer.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "updater/update_check.h"
#include "updater/update_download.h"

class CMainFrame;
class wxBoxSizer;
class wxButton;
class wxGauge;
class wxStaticBitmap;
class wxStaticText;
class CMisXTHyperLink;

// The frame of the seven modeless "Software Update" dialogs: a banner at the
// top, the texts from (34, 25), an etched line and one row of buttons. Escape
// and the caption's close button run OnCancel (by default: hide).
class CSoftwareUpdateDialog : public wxDialog {
public:
    CSoftwareUpdateDialog(wxWindow* parent, int dialogId, const char* banner = "Software Update");
    int GetDialogId() const { return m_nDialogId; }
    virtual void OnCancel() { Hide(); }

protected:
    // wrapWidth -1: the body's text width; 0: no wrapping.
    wxStaticText* AddText(const std::string& text, int id = -1, int wrapWidth = -1);
    // The width the body's texts wrap at, from the dialog's font (221
    // dialog units), so larger text makes wider dialogs, not cut ones.
    int TextWidth() const;
    wxButton* AddButton(int id, const char* label, std::function<void()> handler,
                        bool enabled = true, bool isDefault = false, bool bold = false);
    // Adds the text of the body to the sizer of the dialog; call once, last.
    void FinishLayout();
    CMainFrame* Frame() const;

    wxBoxSizer* m_body = nullptr;
    wxBoxSizer* m_buttons = nullptr;

private:
    int m_nDialogId;
};

// Shows the check's staged progress and runs the check on a worker thread.
class CPT_CheckingForUpdatesDialog : public CSoftwareUpdateDialog {
public:
    explicit CPT_CheckingForUpdatesDialog(wxWindow* parent);
    ~CPT_CheckingForUpdatesDialog() override;

    int m_nTick = 0;
    wxGauge* m_wndProgress = nullptr;

private:
    void OnTimer(wxTimerEvent& event);
    void StartCheck();
    void OnCheckDone(const UpdateCheckResult& result);

    wxTimer m_timer;
    std::atomic<bool> m_stop{false};
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::jthread m_worker;
    bool m_bChecking = false;
};

// The download with its progress: the files arrive on a worker thread; a
// 100 ms timer repaints the bar, the text and the animation.
class CPT_DownloadUpdate : public CSoftwareUpdateDialog {
public:
    explicit CPT_DownloadUpdate(wxWindow* parent);
    ~CPT_DownloadUpdate() override;

    // Starts the download of the frame's chosen release; returns at once.
    void DownloadUpdateFiles();
    bool IsDownloading() const { return m_bDownloading; }
    void SetUpdateName(const std::string& name);

    int m_nFileCount = 0;
    std::int64_t m_nTotalBytes = 0;
    std::string m_strProgress;
    int m_nIconFrame = 1;
    wxGauge* m_wndProgress = nullptr;
    wxStaticText* m_wndProgressText = nullptr;

private:
    void OnTimer(wxTimerEvent& event);
    void AnimateIcon();
    void ShowProgress();
    // The progress or the reason a download stopped, wrapped to the text's
    // width; a longer text grows the dialog.
    void SetProgressText(const std::string& text);
    int ProgressTextWidth() const;
    void OnDownloadEnded(const UpdateDownloadOutcome& outcome);

    wxStaticText* m_wndTitle = nullptr;
    wxStaticBitmap* m_wndIcon = nullptr;
    CMisXTHyperLink* m_wndDetails = nullptr;
    wxTimer m_timer;
    std::atomic<bool> m_stop{false};
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::jthread m_worker;
    bool m_bDownloading = false;
    std::mutex m_progressLock;
    UpdateDownloadProgress m_progress;  // under m_progressLock
    bool m_bProgressChanged = false;    // under m_progressLock
};

class CPT_NoUpdatesFound : public CSoftwareUpdateDialog {
public:
    explicit CPT_NoUpdatesFound(wxWindow* parent);
    void OnFinish();
};

// The offer of an ordinary or critical update.
class CPT_UpdateAvaibleDialog : public CSoftwareUpdateDialog {
public:
    explicit CPT_UpdateAvaibleDialog(wxWindow* parent, int dialogId = 55135,
                                     const char* downloadLabel = "Download and Install Now >>");
    void SetName(const std::string& name);
    void OnCancel() override;
    virtual void OnNotNow();
    virtual void OnDownloadAndInstall();

    std::string m_strName;

protected:
    wxStaticText* m_wndName = nullptr;
    CMisXTHyperLink* m_wndMoreInfo = nullptr;
};

// A newer release hosted elsewhere: Download Now opens its first file's page.
class CPT_PassiveUpdateAvaibleDialog : public CPT_UpdateAvaibleDialog {
public:
    explicit CPT_PassiveUpdateAvaibleDialog(wxWindow* parent);
    void OnCancel() override;
    void OnNotNow() override;
    void OnDownloadAndInstall() override;
    void HideHostingNote();

private:
    wxStaticText* m_wndHostingNote = nullptr;
    wxStaticBitmap* m_wndHostingIcon = nullptr;
};

class CPT_UpdateDownloaded : public CSoftwareUpdateDialog {
public:
    explicit CPT_UpdateDownloaded(wxWindow* parent);
    void OnRestartNow();
    void OnNotNow();
    void OnCancel() override;
};

// The update problem dialog; also shown modally for a failed connection test.
class CPT_WelcomeToSoftwareUpdate : public CSoftwareUpdateDialog {
public:
    explicit CPT_WelcomeToSoftwareUpdate(wxWindow* parent);
    void SetReason(const std::string& reason);
    std::string GetReason() const;
    void OnFinish();
    void OnCancel() override { OnFinish(); }

private:
    wxStaticText* m_wndReason = nullptr;
};

// "Critical Update": Continue (wxID_OK) or "Exit Quorvane" (wxID_CANCEL).
class CUpdateWarning : public wxDialog {
public:
    CUpdateWarning();
};

// Shows the critical warning (in the modal bracket); true for Continue.
bool AskCriticalContinue();
