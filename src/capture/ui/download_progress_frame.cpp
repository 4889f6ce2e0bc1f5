#include "capture/ui/download_progress_frame.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "capture/download_progress_text.h"
#include "capture/downloader_exit.h"

namespace {
constexpr int kGaugeRange = 1000;
// The line is refreshed this often from what the worker has written, whether
// or not anything arrived meanwhile (and a signal's cancel flag is seen).
constexpr int kRefreshMs = 500;
// A saved download's window closes this long after its result is drawn: a
// full bar and one word are read at a glance.
constexpr int kResultReadMs = 600;
enum { kCloseTimer = 1, kRefreshTimer };

wxStaticText* Label(wxWindow* parent, wxSizer* grid, const wxString& caption, const std::string& text) {
    grid->Add(new wxStaticText(parent, wxID_ANY, caption), 0, wxALIGN_CENTER_VERTICAL);
    auto* value = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(text), wxDefaultPosition, wxDefaultSize,
                                   wxST_ELLIPSIZE_MIDDLE);
    grid->Add(value, 1, wxEXPAND);
    return value;
}
}  // namespace

CDownloadProgressFrame::CDownloadProgressFrame(std::unique_ptr<DownloadWorker> worker, std::atomic<bool>* cancel,
                                               std::function<void(int)> onEnded)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Downloading " + worker->Job().stem), wxDefaultPosition,
              wxSize(520, -1), wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX)),
      m_cancel(cancel),
      m_onEnded(std::move(onEnded)),
      m_closeTimer(this, kCloseTimer),
      m_refreshTimer(this, kRefreshTimer) {
    const VideoDownloadJob& job = worker->Job();
    auto* panel = new wxPanel(this);
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);
    m_wndPage = Label(panel, grid, "Page:", job.url);
    m_wndFile = Label(panel, grid, "File:", job.folder + job.stem);
    m_wndGauge = new wxGauge(panel, wxID_ANY, kGaugeRange, wxDefaultPosition, wxSize(480, -1));
    m_wndStatus = new wxStaticText(panel, wxID_ANY, "Looking for the video...");
    m_btnCancel = new wxButton(panel, wxID_CANCEL, "Cancel");

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxALL, 10);
    column->Add(m_wndGauge, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    column->Add(m_wndStatus, 0, wxEXPAND | wxALL, 10);
    column->Add(m_btnCancel, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    panel->SetSizer(column);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(panel, 1, wxEXPAND);
    SetSizerAndFit(outer);

    m_btnCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancelOrClose(); });
    // Esc does what the button does, wherever the focus is.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers()) OnCancelOrClose();
        else e.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, &CDownloadProgressFrame::OnClose, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Close(); }, kCloseTimer);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnRefresh(); }, kRefreshTimer);
    m_refreshTimer.Start(kRefreshMs);

    // The counts are read by the refresh; a new file and the end come here.
    m_worker = std::move(worker);
    m_worker->Watch([this] { CallAfter([this] { OnWorkerChanged(); }); });
}

CDownloadProgressFrame::~CDownloadProgressFrame() {
    m_worker->Watch(nullptr);
    if (!m_finished) *m_cancel = true;  // the worker's end is awaited by its destructor
}

void CDownloadProgressFrame::OnWorkerChanged() {
    if (m_finished) return;
    if (const std::string path = m_worker->Path(); !path.empty() && path != m_shownPath) {
        m_shownPath = path;
        OnTransferStarted(path);
    }
    if (auto result = m_worker->Result()) OnFinished(*result);
}

void CDownloadProgressFrame::Cancel() {
    if (m_finished) return;
    *m_cancel = true;
    m_btnCancel->Disable();
    m_wndStatus->SetLabel("Cancelling...");
}

void CDownloadProgressFrame::OnCancelOrClose() {
    if (m_finished) Close();
    else Cancel();
}

void CDownloadProgressFrame::OnTransferStarted(const std::string& path) {
    if (m_finished) return;
    ShowFile(path);
    // Timed from the transfer's own start, which may be before the window's.
    m_meter = DownloadRateMeter();
    m_transferStart = m_worker->PathSince();
    m_transferring = true;
    OnRefresh();
}

void CDownloadProgressFrame::OnRefresh() {
    // SIGTERM and the like set the flag from outside: at every stage the
    // window then ends as Cancel or Close would end it.
    if (m_cancel->load()) {
        if (m_finished) {
            Close();
            return;
        }
        if (m_btnCancel->IsEnabled()) Cancel();
    }
    if (m_finished || !m_transferring) return;
    const std::uint64_t got = m_worker->Received(), total = m_worker->Total();
    if (got < m_meter.Received()) {  // another address of the page: a new transfer
        m_meter = DownloadRateMeter(got);
        m_transferStart = std::chrono::steady_clock::now();
    }
    m_meter.Note(got, std::chrono::duration<double>(std::chrono::steady_clock::now() - m_transferStart).count());
    if (total) m_wndGauge->SetValue(static_cast<int>(std::min(got, total) * kGaugeRange / total));
    else m_wndGauge->Pulse();
    if (!m_cancel->load())
        m_wndStatus->SetLabel(wxString::FromUTF8(DownloadProgressText(got, total, m_meter.Rate(), m_meter.Waiting())));
}

void CDownloadProgressFrame::ShowFile(const std::string& path) {
    const wxString shown = wxString::FromUTF8(path);
    if (m_wndFile->GetLabel() == shown) return;
    m_wndFile->SetLabel(shown);
    SetTitle(wxString::FromUTF8("Downloading " + path.substr(path.rfind('/') + 1)));
}

void CDownloadProgressFrame::OnFinished(const VideoDownloadResult& result) {
    m_finished = true;
    m_refreshTimer.Stop();
    // A signal now still ends the window (checked as often as before).
    m_refreshTimer.Start(kRefreshMs);
    m_result = result;
    m_btnCancel->Enable();
    m_btnCancel->SetLabel("Close");
    if (result.exitCode == kDownloadOk) {
        m_wndGauge->SetValue(kGaugeRange);
        ShowFile(result.path);
        m_wndStatus->SetLabel("Saved.");
        // The result is drawn now, and stays as long as it takes to read it;
        // nobody sees a minimised window, so it closes at once.
        if (IsIconized() || !IsShownOnScreen()) {
            Close();
            return;
        }
        Update();
        m_closeTimer.StartOnce(kResultReadMs);
    } else if (result.exitCode == kDownloadCancelled) {
        Close();
    } else {
        m_wndGauge->SetValue(0);
        m_wndStatus->SetForegroundColour(*wxRED);
        m_wndStatus->SetLabel(wxString::FromUTF8("Download failed: " + result.message));
        m_wndStatus->Wrap(GetClientSize().x - 20);
        Layout();
        Fit();
    }
}

void CDownloadProgressFrame::OnClose(wxCloseEvent& e) {
    if (!m_finished && e.CanVeto()) {
        // The worker's end closes the window once the partial file is gone.
        Cancel();
        e.Veto();
        return;
    }
    m_closeTimer.Stop();
    m_refreshTimer.Stop();
    if (m_onEnded) m_onEnded(m_finished ? m_result.exitCode : kDownloadCancelled);
    m_onEnded = nullptr;
    Destroy();
}
