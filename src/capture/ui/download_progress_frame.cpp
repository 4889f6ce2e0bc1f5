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
constexpr auto kProgressEvery = std::chrono::milliseconds(100);

wxStaticText* Label(wxWindow* parent, wxSizer* grid, const wxString& caption, const std::string& text) {
    grid->Add(new wxStaticText(parent, wxID_ANY, caption), 0, wxALIGN_CENTER_VERTICAL);
    auto* value = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(text), wxDefaultPosition, wxDefaultSize,
                                   wxST_ELLIPSIZE_MIDDLE);
    grid->Add(value, 1, wxEXPAND);
    return value;
}
}  // namespace

CDownloadProgressFrame::CDownloadProgressFrame(VideoDownloadJob job, std::atomic<bool>* cancel,
                                               std::function<void(int)> onEnded)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Downloading " + job.stem), wxDefaultPosition, wxSize(520, -1),
              wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX)),
      m_cancel(cancel),
      m_onEnded(std::move(onEnded)),
      m_closeTimer(this) {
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

    m_btnCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_finished) Close();
        else Cancel();
    });
    Bind(wxEVT_CLOSE_WINDOW, &CDownloadProgressFrame::OnClose, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Close(); });

    job.cancel = m_cancel;
    job.onProgress = [this, last = std::chrono::steady_clock::time_point{}](
                         const std::string& name, std::uint64_t got, std::uint64_t total) mutable {
        // Called on the worker for every block: hand over a few a second.
        const auto now = std::chrono::steady_clock::now();
        if (now - last < kProgressEvery && (total == 0 || got < total)) return;
        last = now;
        CallAfter([this, name, got, total] { OnProgress(name, got, total); });
    };
    m_worker = std::thread([this, job = std::move(job)] {
        VideoDownloadResult result = DownloadVideo(job);
        CallAfter([this, result = std::move(result)] { OnFinished(result); });
    });
}

CDownloadProgressFrame::~CDownloadProgressFrame() {
    if (m_worker.joinable()) {
        *m_cancel = true;
        m_worker.join();
    }
}

void CDownloadProgressFrame::Cancel() {
    if (m_finished) return;
    *m_cancel = true;
    m_btnCancel->Disable();
    m_wndStatus->SetLabel("Cancelling...");
}

void CDownloadProgressFrame::OnProgress(const std::string& path, std::uint64_t got, std::uint64_t total) {
    if (m_finished) return;
    ShowFile(path);
    if (total) m_wndGauge->SetValue(static_cast<int>(std::min<std::uint64_t>(got, total) * kGaugeRange / total));
    else m_wndGauge->Pulse();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    m_wndStatus->SetLabel(wxString::FromUTF8(DownloadProgressText(got, total, seconds)));
}

void CDownloadProgressFrame::ShowFile(const std::string& path) {
    const wxString shown = wxString::FromUTF8(path);
    if (m_wndFile->GetLabel() == shown) return;
    m_wndFile->SetLabel(shown);
    SetTitle(wxString::FromUTF8("Downloading " + path.substr(path.rfind('/') + 1)));
}

void CDownloadProgressFrame::OnFinished(const VideoDownloadResult& result) {
    m_worker.join();
    m_finished = true;
    m_result = result;
    m_btnCancel->Enable();
    m_btnCancel->SetLabel("Close");
    if (result.exitCode == kDownloadOk) {
        m_wndGauge->SetValue(kGaugeRange);
        ShowFile(result.path);
        m_wndStatus->SetLabel("Saved.");
        m_closeTimer.StartOnce(1500);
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
    if (m_onEnded) m_onEnded(m_finished ? m_result.exitCode : kDownloadCancelled);
    m_onEnded = nullptr;
    Destroy();
}
