#include "convert_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

#include "capture/download_handoff.h"
#include "conversion/argument_list.h"
#include "conversion/conversion_driver.h"
#include "conversion/format_table.h"
#include "platform/paths.h"

namespace {

const char kTitle[] = "Convert Video";

// The part of a combo text before the pane's hint, with the hint after a dash.
wxString ChoiceText(const ConversionFormat& format) {
    std::string text = format.text;
    const size_t bar = text.find('|');
    if (bar != std::string::npos) text = text.substr(0, bar) + " - " + text.substr(bar + 1);
    return wxString::FromUTF8(text);
}

// No event table and no class registration: the class lives in a library the
// host unloads, so nothing of it may stay registered with wxWidgets.
class ConvertDialog : public wxDialog, private CConversionView {
public:
    ConvertDialog(const std::string& file, const std::string& programFolder)
        : wxDialog(nullptr, wxID_ANY, kTitle), m_source(file), m_driver(*this, programFolder) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* fileText = new wxStaticText(this, wxID_ANY, "");
        fileText->SetLabelText(wxString::FromUTF8("File: " + file));  // "&" in a name is no mnemonic
        sizer->Add(fileText, 0, wxALL, 8);

        auto* formatRow = new wxBoxSizer(wxHORIZONTAL);
        formatRow->Add(new wxStaticText(this, wxID_ANY, "Format:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
        m_choice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                wxDefaultValidator, addon::kFormatChoice);
        for (int row = 0; row < kFormatCount; ++row) {
            if (!IsOfferedFormat(row)) continue;
            m_rows.push_back(row);
            m_choice->Append(ChoiceText(GetConversionFormat(row)));
            if (row == kDefaultAddonFormat) m_choice->SetSelection(m_choice->GetCount() - 1);
        }
        formatRow->Add(m_choice, 1);
        sizer->Add(formatRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

        m_output = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0,
                                    addon::kOutputText);
        sizer->Add(m_output, 0, wxALL, 8);
        m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(360, 16));
        sizer->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
        m_timeLeft = new wxStaticText(this, wxID_ANY, "");
        sizer->Add(m_timeLeft, 0, wxLEFT | wxRIGHT | wxTOP, 8);
        m_status = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0,
                                    addon::kStatusText);
        sizer->Add(m_status, 0, wxALL, 8);

        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        m_convert = new wxButton(this, wxID_OK, "Convert", wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, addon::kConvertButton);
        m_convert->SetDefault();  // Enter converts; Esc is Close
        buttons->Add(m_convert, 0, wxRIGHT, 8);
        buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));
        sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
        SetSizerAndFit(sizer);
        ShowTarget();

        m_choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowTarget(); });
        m_convert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Convert(); });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CANCEL);
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
            if (m_running) {
                // Ends once the conversion has stopped (see Convert).
                m_closeAfter = true;
                m_driver.StopConversion();
                if (e.CanVeto()) e.Veto();
                return;
            }
            EndModal(wxID_CANCEL);
        });
    }

    ~ConvertDialog() override {
        // The driver joins its worker; nothing may run once we are gone.
        m_driver.StopConversion();
    }

private:
    int Row() const {
        const int sel = m_choice->GetSelection();
        return sel >= 0 && sel < static_cast<int>(m_rows.size()) ? m_rows[sel] : kDefaultAddonFormat;
    }

    // Beside the source, under a name no file has yet ("clip (2).mp4" for
    // clip.mp4 into MP4): the source itself is never the target.
    std::string Target() const {
        const std::string name = GetOutputFileName(Row(), GetFileNameFromPath(m_source));
        return UniqueFilePath(GetFolderOf(m_source), GetFileStem(name), GetFileExtension(name));
    }

    static std::string GetFolderOf(const std::string& path) {
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }

    void ShowTarget() { m_output->SetLabelText(wxString::FromUTF8("Output: " + Target())); }

    void Convert() {
        if (m_running) return;
        m_running = true;
        m_convert->Disable();
        m_choice->Disable();
        m_status->SetLabel("Converting...");
        m_rowText.clear();

        const std::string target = Target();
        const int row = Row();
        // As the batch does: a failed first attempt is retried once, unless
        // the user stopped it.
        int r = m_driver.ConvertFile(m_source, target, "", "", "", "", "", row, false);
        if (r == -1 && !m_closeAfter)
            r = m_driver.ConvertFile(m_source, target, "", "", "", "", "", row, true);

        m_running = false;
        m_gauge->SetValue(r == 1 ? 100 : 0);
        m_timeLeft->SetLabel("");
        SetTitle(kTitle);
        std::string text;
        if (r == 1)
            text = "Completed: " + target;
        else if (!m_rowText.empty())
            text = m_rowText;
        else
            text = m_driver.GetErrorText().empty() ? "Error converting file" : m_driver.GetErrorText();
        m_status->SetLabelText(wxString::FromUTF8(text));
        Fit();  // the whole result shows
        if (m_closeAfter) {
            EndModal(wxID_CANCEL);
            return;
        }
        m_convert->Enable();
        m_choice->Enable();
        ShowTarget();  // the next conversion gets a name of its own again
    }

    // CConversionView: the dialog shows one file's progress and result.
    void SetCaption(const std::string& text) override { SetTitle(wxString::FromUTF8(text)); }
    void SetProgress(int percent) override { m_gauge->SetValue(std::max(0, std::min(100, percent))); }
    void SetTimeLeft(const std::string& text) override {
        m_timeLeft->SetLabel(wxString::FromUTF8("Time left: " + text));
    }
    void SetFileName(const std::string&) override {}
    void Pump() override {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_ALL);
    }
    bool HasConversionRows() override { return true; }
    void SetRow(const std::string&, int icon, int, const std::string& text) override {
        if (icon < 0) {
            m_status->SetLabelText(wxString::FromUTF8(text));
        } else {
            m_rowText = text;
        }
    }
    void AddErrorRow(const std::string&, const std::string&, int) override {}
    void ShowMessage(const std::string& text, const std::string& caption) override {
        wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption.empty() ? "Quorvane" : caption),
                     wxOK, this);
    }

    std::string m_source;
    CConversionDriver m_driver;
    std::vector<int> m_rows;  // format row of each choice entry
    wxChoice* m_choice = nullptr;
    wxStaticText* m_output = nullptr;
    wxGauge* m_gauge = nullptr;
    wxStaticText* m_timeLeft = nullptr;
    wxStaticText* m_status = nullptr;
    wxButton* m_convert = nullptr;
    std::string m_rowText;  // the row's last text once an attempt has ended
    bool m_running = false;
    bool m_closeAfter = false;
};

}  // namespace

bool IsOfferedFormat(int nFormat) {
    return nFormat > 0 && nFormat < kFormatCount && !IsSeparatorFormat(nFormat);
}

void RunConvertDialog(const std::string& file, const std::string& programFolder) {
    ConvertDialog dlg(file, programFolder);
    dlg.Centre();
    dlg.ShowModal();
}
