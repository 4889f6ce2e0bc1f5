#pragma once
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

#include "conversion/batch_runner.h"
#include "conversion/batch_view.h"
#include "conversion/conv_record.h"
#include "conversion/conversion_settings.h"

class wxStaticText;
class wxGauge;
class wxButton;
class wxCheckBox;
class wxNotebook;
class wxDataViewListCtrl;
class wxStaticBitmap;

// "Conversion in progress...": converts a ";"-separated list of files into one
// folder, half a second after it opens, showing each file's row and progress.
class CBatchConvert : public wxDialog, public IBatchView {
public:
    // One attempt of one file with the settings read at the batch's start.
    using Converter = std::function<int(const conv::ConvAttempt&, const CONVERSIONSETTINGS&, IBatchView&)>;
    // The target file name for a format and a source file name.
    using TargetName = std::function<std::string(int nFormat, const std::string& fileName)>;
    // Reads the pane's settings; false when there is no pane.
    using SettingsSource = std::function<bool(CONVERSIONSETTINGS&)>;

    explicit CBatchConvert(wxWindow* parent = nullptr);
    ~CBatchConvert() override;

    std::string m_strSourceFiles;   // full paths joined by ";"
    std::string m_strOutputFolder;  // receives the converted files

    // Set by the caller before ShowModal. StopConversion is called for Cancel
    // while an attempt runs.
    Converter m_convert;
    TargetName m_targetName;
    std::function<void()> m_stopConversion;
    SettingsSource m_settings;  // default: the settings pane's dialog

    // IBatchView
    void SetRowState(const std::string& source, int icon, const std::string& caption, int pos) override;
    void AddErrorRow(const std::string& source, const std::string& error, int status) override;
    void ShowAttemptProgress(const std::string& caption, int percent, const std::string& timeLeft,
                             const std::string& fileName) override;
    void PumpEvents() override;

    void ShowDetails(bool bExpand);
    bool IsExpanded() const;
    bool IsBatchDone() const { return m_bDone; }
    const std::vector<CConvRecord>& Conversions() const { return m_conversions; }
    const std::vector<CConvRecord>& Errors() const { return m_errors; }
    wxDataViewListCtrl* ConversionsList() const { return m_reportConversions; }
    wxButton* CancelButton() const { return m_btnCancel; }
    wxStaticText* RemainingText() const { return m_remaining; }

    void OnCancelButton();
    void OnCloseOnComplete();

private:
    void OnInitDialog();
    void OnTimer();
    void CreateReports();
    // Places the controls for the dialog's present size.
    void LayoutForSize();
    // The dialog's size with the lists shown, before the user's own.
    wxSize ExpandedSizeWanted() const;
    // The bold headline (control 1006), sized to show its whole text.
    void SetHeadline(const wxString& text);
    // progressOnly: only the row's progress changed since it was shown.
    void ShowRow(wxDataViewListCtrl* list, const std::vector<CConvRecord>& rows, size_t index,
                 bool progressOnly = false);
    // The widest caption a list has shown (at least "Error converting file").
    int& WidestCaption(wxDataViewListCtrl* list);
    void EndNow();
    // Enter outside a button: the dialog's end, at once or when the batch is over.
    void OnCharHook(wxKeyEvent& event);

    std::vector<CConvRecord> m_conversions;
    std::vector<CConvRecord> m_errors;
    conv::CBatchRunner* m_runner = nullptr;
    wxTimer m_timer;
    bool m_bCloseOnComplete = false;
    bool m_bCancel = false;
    bool m_bRunning = false;  // an attempt runs
    bool m_bInBatch = false;
    bool m_bDone = false;
    bool m_bEndWhenDone = false;  // Enter was pressed while the batch ran
    bool m_bPainted = false;      // the dialog has been drawn once
    int m_nRemaining = 0;
    wxSize m_userExpandedSize{0, 0};  // the size last seen with the lists shown
    int m_widestConversionCaption = 0, m_widestErrorCaption = 0;

    wxStaticText* m_staticTitle = nullptr;
    wxGauge* m_progress = nullptr;
    wxButton* m_btnCancel = nullptr;
    wxStaticText* m_fileName = nullptr;
    wxStaticText* m_timeLeftLabel = nullptr;
    wxStaticText* m_timeLeft = nullptr;
    wxStaticText* m_remainingLabel = nullptr;
    wxStaticText* m_remaining = nullptr;
    wxCheckBox* m_chkCloseOnComplete = nullptr;
    wxNotebook* m_tab = nullptr;
    wxDataViewListCtrl* m_reportConversions = nullptr;
    wxDataViewListCtrl* m_reportErrors = nullptr;
    wxStaticBitmap* m_moreIcon = nullptr;
    wxStaticText* m_moreText = nullptr;
    wxStaticBitmap* m_lessIcon = nullptr;
    wxStaticText* m_lessText = nullptr;
};
