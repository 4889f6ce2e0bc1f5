#pragma once
#include <optional>
#include <wx/aui/framemanager.h>
#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/startup_worker.h"
#include "app/window_placement.h"

#include "capture/ui/combo_box_url_video.h"
#include "capture/ui/page_fetches.h"
#include "updater/update_check.h"
class wxSplitterWindow;
enum class UpdateEvent;
struct CustomerAlert;
class CPT_CheckingForUpdatesDialog;
class CPT_DownloadUpdate;
class CPT_NoUpdatesFound;
class CPT_UpdateAvaibleDialog;
class CPT_UpdateDownloaded;
class CPT_WelcomeToSoftwareUpdate;
class CPT_PassiveUpdateAvaibleDialog;
class CMisXTPPopupControl;
class wxToolBar;
class wxComboBox;
class CvsLeftView;
class CFileProperties;
class CConversionProperties;
class CShellListCtrl;
class wxHtmlHelpController;

// The main window: a two-column splitter with the explorer panes, the menu
// bar, the "Standard" toolbar with the web-address box, and two docking
// panes (conversion settings at the right, file details at the bottom).
class CMainFrame : public wxFrame {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds the window's content and reads the settings; nothing outside
    // this process happens yet. False when a part could not be created (the
    // program then ends).
    bool OnCreate();
    // What the built window starts once the program may act: the thumbnail
    // cache's clean-up, the transparency notice, the start folders in the
    // panes (with their watchers and details) and the start-up worker.
    void BeginWork();

    void LoadSettings();
    // False when the settings file could not be written.
    bool SaveSettings();
    // With the window's placement taken earlier (as it was before a question).
    bool SaveSettings(const WindowPlacement& placement);
    void OnRestoreStartFolders();
    // Applies the placement stored at the last close, then shows the frame.
    void RestoreWindowPosition();
    void FillUrlDropDown();

    // The web-address box's actions (capture/ui/main_frame_capture.cpp).
    void OnPasteUrl();
    void OnUrlEntered();
    void OnSaveWebpageVideo();
    // A start address from the command line: into the box; its title is
    // fetched in the background, as a paste's is, and then the site is
    // remembered when a title came back and the caption set.
    void OpenStartAddress(const wxString& address);
    void SetTransparency(int percent);
    // Connects the file lists with the details pane and the desktop's programs.
    void ConnectExplorer();

    // Look (themes, colours, skins).
    void ApplyTheme(int index);
    void SetRibbonStyle(int id);
    void LoadSkinFile(const wxString& path);
    void SetRibbonStyleId(int id);
    void OnThemeCommand(int id);
    void OnRibbonStyleCommand(int id);
    bool IsThemeCommandChecked(int id) const;
    bool IsRibbonStyleCommandChecked(int id) const;
    void OnToggleTransparency();

    // Shows in the menus and binds the keys of the live shortcut table.
    void ApplyShortcuts();
    // Tab and Shift+Tab: the focus to the next (previous) control of the
    // window's ring; false when there is none.
    bool MoveFocusByTab(bool forward);
    // Alt+D: the focus to the address box, its whole text selected.
    void SelectWholeAddress();
    // The file list of the active pane, or nullptr.
    CShellListCtrl* ActiveList() const;

    // Commands (the command table).
    void OnFileNewWindow();
    void OnFilePlayVideo();
    void OnAppExit();
    void OnEditSelectAll();
    void OnFileNewFolderKey();
    void OnViewDetailsPane();
    void OnViewStyle(int id);
    void OnViewFolders();
    void OnHelpContents();
    void OnHelpWhatsNew();
    void OnHelpOnlineSupport();
    void OnHelpDonate();
    void OnPlaceholderCommand();
    void OnCustomize();
    void OnConvertVideoOnDisk();
    void ShowOptionsDialog(int page);
    void OnToolsOptions();
    void OnViewSearch();
    void OnViewHistory();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditDelete();
    void ShowSelectionProperties();
    bool ViewStyleChecked(int id) const;
    template <class View>
    bool LeftColumnShows() const;

    // Splits the client width between the two columns, less half of the
    // docked conversion pane; the columns keep their widths when the result
    // is not positive.
    void LayoutColumns();

    wxSplitterWindow* m_wndSplitter = nullptr;
    bool m_bSplitterCreated = false;
    CvsLeftView* m_pLeftView = nullptr;
    CvsLeftView* m_pRightView = nullptr;
    wxWindow* m_pInternetView = nullptr;
    CComboBoxURLVideo* m_pUrlCombo = nullptr;
    // The page fetches of Paste URL and Enter: the newest speaks, none after
    // the window is gone.
    std::unique_ptr<CPageFetches> m_pageFetches = std::make_unique<CPageFetches>(this);
    wxToolBar* m_pToolBar = nullptr;
    size_t m_nStandardTools = 0;  // the toolbar's own tools; Customize adds after them
    wxAuiManager m_paneManager;
    // Drops the frame's paints that lie inside the docked panes (pushed
    // above the docking manager's handler).
    std::unique_ptr<wxEvtHandler> m_panePaintFilter;
    CConversionProperties* m_convProperties = nullptr;  // pane 130
    CFileProperties* m_fileProperties = nullptr;        // pane 131
    int m_nUpdateState = 0;

    // The updater (updater/ui/main_frame_updater.cpp).
    void OnCheckForUpdates();
    // The menu text of Check for Updates; empty: the menu's own text.
    std::string OnUpdateCheckForUpdates() const;
    void OnStartupUpdateCheck();
    // A check's outcome, from the checking dialog.
    void OnUpdateCheckDone(const UpdateCheckResult& result);
    // Moves the update state and carries out the dialogs' actions.
    void ApplyUpdateEvent(UpdateEvent event);
    // Shows the modeless problem dialog with its reason.
    void ShowUpdateProblem(const std::string& reason);
    // Records the installation, starts the updater and ends the program.
    void OnRestartNow();
    // At start: a complete, verified download of a newer version goes
    // straight to the install offer (the downloaded dialog).
    void OfferDownloadedUpdate();
    // A new customer alert from the start-up worker.
    bool OnCustomerAlert(const CustomerAlert& alert);
    // The start-up worker refused the alert feed (its signature, or no key).
    void OnAlertFeedProblem(const std::string& problem, bool noKey);
    // An item of the alert popup was clicked (59001 View Alert, 59002 Options).
    void OnPopupNotify(int itemId);
    // The start-up worker's job: the update probe and the customer alert.
    StartupWorker::Job StartupJob();

    CPT_CheckingForUpdatesDialog* m_pCheckingDlg = nullptr;
    CPT_DownloadUpdate* m_pDownloadDlg = nullptr;
    CPT_NoUpdatesFound* m_pNoUpdatesDlg = nullptr;
    CPT_UpdateAvaibleDialog* m_pUpdateAvailableDlg = nullptr;
    CPT_UpdateDownloaded* m_pUpdateDownloadedDlg = nullptr;
    CPT_WelcomeToSoftwareUpdate* m_pUpdateProblemDlg = nullptr;
    CPT_PassiveUpdateAvaibleDialog* m_pPassiveUpdateDlg = nullptr;
    std::string m_strUpdateName;
    std::vector<UpdateFile> m_arrUpdateFiles;  // the chosen release's files, in feed order
    CMisXTPPopupControl* m_pAlertPopup = nullptr;
    std::string m_strAlertImage;
    std::string m_strAlertUrl;
    mutable std::optional<wxVisualAttributes> m_defaultAttributes;

    // The toolkit asks for the window's default font and colours at every
    // paint that reaches it, a style lookup each time; they change only with
    // the desktop's theme or scale, so they are looked up once until then.
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    bool OnCreateClient();
    void BindCommands();
    void CachePaneViews();
    void CreateMenuBar();
    bool CreateStandardToolBar();
    void CreateDockingPanes();
    void ApplyTransparencyAtStart();

    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnShellNotify(wxCommandEvent& event);
    void OnPaneChanged(wxAuiManagerEvent& event);
    void RememberNormalRect();
    void OnPlacementSettled();
    WindowPlacement CurrentPlacement() const;

    // The left column's view switch: the view shown there before the column
    // was hidden, and the kept instances of the other views.
    void SwitchLeftColumn(wxWindow*& kept, const std::function<wxWindow*()>& create);
    struct EditState CurrentEditState() const;
    static bool FocusInPathBox(CvsLeftView* pane);

    wxWindow* m_pLeftColumn = nullptr;
    wxWindow* m_pSearchView = nullptr;
    wxWindow* m_pHistoryView = nullptr;
    std::string m_strFilter;  // the Set Filter dialog's last text
    void OnFileKeyHook(wxKeyEvent& event);
    // The keys of Cut, Copy and Paste typed in the active pane's path box run
    // the frame's commands, before the box edits its text; false for others.
    bool RunPathBoxCommand(int keyCode, int modifiers);
    // Pastes the clipboard's text over the path box's selection; it waits
    // for the text when another program holds the clipboard.
    static void PasteIntoPathBox(wxComboBox* box);
    std::vector<wxAcceleratorEntry> m_fileKeys;  // further keys of file commands
    bool m_bRoutingToView = false;
    std::unique_ptr<wxHtmlHelpController> m_pHelp;
    wxRect m_normalRect;     // the window's rectangle in the normal state
    wxTimer m_placementSettle;
    // SIGTERM from outside (main_frame_end_request.cpp): delivered on this
    // thread by the main loop; the program then saves as a close does and ends.
    void WatchEndRequests();
    void StopWatchingEndRequests();
    unsigned m_endRequestSource = 0;
    bool m_bStartMaximised = true;  // "iWinState" 3 at creation
    StartupWorker m_startupWorker;
};

// Routes Paste URL, the box's execution and Download to the frame.
void BindCaptureCommands(CMainFrame* frame);

// The one main window, while it exists.
CMainFrame* GetMainFrame();
