#pragma once
#include <wx/vlbox.h>

#include <string>

#include "app/ui/options_dialog.h"
#include "updater/update_history_log.h"

class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

// The history rows: 65 pixels each, four lines 16 pixels apart (name, the
// description in red, date, status) over a grey separator. Rows follow the
// file's order and draw all four lines from their own entry.
class CUpdateHistoryList : public wxVListBox {
public:
    CUpdateHistoryList(wxWindow* parent, wxWindowID id, const CUpdateHistoryLog& log);

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t) const override { return 65; }

private:
    const CUpdateHistoryLog& m_log;
};

// The "Updates" page of the options dialog.
class CPT_UpdaterSettings : public COptionsPage {
public:
    CPT_UpdaterSettings();

    bool m_bUpdateCheckOnStart = false;
    bool m_bDisplayAlerts = true;
    std::string m_strVersion;
    int m_nUpdateWhatToDo = 0;
    CUpdateHistoryLog m_log;
    CUpdateHistoryList* m_lbHistory = nullptr;

    bool UpdateDataFromWindow() override;
    void OnOK() override { UpdateDataFromWindow(); }
    void OnAutoCheckClicked();
    void OnWhatToDoClicked();

protected:
    void OnInitDialog() override;

private:
    wxCheckBox* m_chkAutoCheck = nullptr;
    wxCheckBox* m_chkAlerts = nullptr;
    wxRadioButton* m_radPrompt = nullptr;
    wxRadioButton* m_radAuto = nullptr;
    wxTextCtrl* m_edtVersion = nullptr;
};

// Makes the options dialog show this page, preset from the settings and read
// back into them on OK.
void RegisterUpdaterOptionsPage();

// First thing at program start, before any of the program's files is read:
// rolls back an interrupted update installation (or finishes one that was
// complete).
void RecoverInterruptedUpdate();

// Once at program start, before the main window shows: tells the outcome the
// updater left and registers the Updates page.
void InitUpdater();
