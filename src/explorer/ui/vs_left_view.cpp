/*
 * Builds each explorer pane: a toolbar panel holding the path combo and icon buttons above a
 * CShellListCtrl, with a CPT_TreeList joined to the list and combo so that typed or chosen paths
 * go through the tree. File-level globals record the left pane, the right pane and the active
 * pane. Clicks and child focus call Activate, which refreshes the buttons on both panes so only
 * the active pane's command buttons are enabled. Conversion mode lives in g_bConvertAndCopy, and
 * SetConvertMode applies its filter, refresh and icon to every registered pane.
 */
#include "explorer/ui/vs_left_view.h"

#include <wx/artprov.h>
#include <wx/toplevel.h>

#include "explorer/context_menu_model.h"
#include "app/settings.h"
#include "explorer/ui/mode_prompt_dlg.h"
#include "platform/modal_skinning.h"
#include "resources/resource_ids.h"

// These are set by the constructors and cleared by the destructor; either may be null while that
// pane does not exist.
CvsLeftView* g_pLeftView = nullptr;
CvsRightView* g_pRightView = nullptr;

namespace {
// The first pane constructed becomes active until another pane is clicked or focused. Activate and
// UpdateButtons compare against this pointer.
CvsLeftView* g_pActivePane = nullptr;

// Makes a 32x32 button with no text, showing a 16x16 stock art bitmap.
wxButton* MakeButton(wxWindow* parent, int id, const wxArtID& art, const wxString& tip) {
    auto* b = new wxButton(parent, id, wxEmptyString, wxDefaultPosition, wxSize(32, 32), wxBU_EXACTFIT | wxBU_NOTEXT);
    b->SetBitmap(wxArtProvider::GetBitmap(art, wxART_BUTTON, wxSize(16, 16)));
    b->SetToolTip(tip);
    return b;
}

// The tooltip names the action the next click would take, based on the current global mode.
wxString ConvertModeTip() {
    return CvsLeftView::IsConvertMode() ? "Disable Video Conversion Mode (F3)" : "Enable Video Conversion Mode (F3)";
}
}  // namespace

bool CvsLeftView::IsConvertMode() { return g_bConvertAndCopy; }

CvsLeftView::CvsLeftView(wxWindow* parent, bool isLeft)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxBORDER_THEME), m_bLeft(isLeft) {
    m_wndFolderTree = new CPT_TreeList(this, 103);
    m_wndList = new CShellListCtrl(this, 0 + wxID_HIGHEST);
    m_wndToolBar = new wxPanel(this, wxID_ANY, wxPoint(0, -1), wxSize(100, 47));
    m_wndPathCombo = new wxComboBox(m_wndToolBar, isLeft ? 1001 : 1005, wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, 0, nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    m_btnFolders = MakeButton(m_wndToolBar, 1077, wxART_FOLDER, "Folders...");
    m_btnUp = MakeButton(m_wndToolBar, isLeft ? 1002 : 1006, wxART_GO_UP, "Up One Level");
    m_btnNewFolder = MakeButton(m_wndToolBar, isLeft ? 1102 : 1103, wxART_NEW_DIR, "New Folder");
    m_btnViews = MakeButton(m_wndToolBar, isLeft ? 1003 : 1007, wxART_REPORT_VIEW, "Views");
    // Only the left pane gets the mode button, so a null m_btnConvertMode marks the right pane
    // throughout this file.
    if (isLeft) m_btnConvertMode = MakeButton(m_wndToolBar, 1004, wxART_CROSS_MARK, ConvertModeTip());

    m_wndList->AssociateTree(m_wndFolderTree);
    m_wndFolderTree->AssociateCombo(m_wndPathCombo);
    m_wndFolderTree->AssociateList(m_wndList);

    m_btnFolders->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ToggleFolders(); });
    m_btnUp->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { GoUpOneLevel(); });
    m_btnNewFolder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNewFolder(); });
    m_btnViews->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { NextView(); });
    if (m_btnConvertMode) {
        m_btnConvertMode->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnToggleConversionMode(); });
        // F3 sends the button's command; the frame offers it to the active pane
        // first, so it works only while the left pane is active.
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnToggleConversionMode(); }, ids::IDC_CONVERT_MODE);
    }
    m_wndPathCombo->Bind(wxEVT_COMBOBOX, &CvsLeftView::OnPathComboSelChange, this);
    m_wndPathCombo->Bind(wxEVT_TEXT_ENTER, &CvsLeftView::OnPathEntered, this);
    Bind(wxEVT_SIZE, &CvsLeftView::OnSize, this);
    Bind(wxEVT_SHELL_NOTIFY, &CvsLeftView::OnShellNotify, this);
    // Focus moving into any child makes this pane active. Skip lets the event continue to the
    // handlers above.
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& e) {
        Activate();
        e.Skip();
    });
    // Mouse presses on the list's item areas also activate the pane. Skip keeps the list's own
    // click handling.
    for (wxWindow* area : m_wndList->GetItemAreas()) {
        area->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            Activate();
            e.Skip();
        });
        area->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
            Activate();
            e.Skip();
        });
    }

    // The right pane is registered by its own constructor: here it is no
    // CvsRightView yet.
    if (isLeft) g_pLeftView = this;
    // Only the first pane built becomes active here; later panes wait for a click or focus.
    if (!g_pActivePane) g_pActivePane = this;
    // A pane built while conversion mode is already on starts with the media filter applied.
    if (g_bConvertAndCopy) m_wndList->SetFileFilter(g_strMediaFilter);
    ApplyConvertLook();
    UpdateButtons();
}

CvsRightView::CvsRightView(wxWindow* parent) : CvsLeftView(parent, false) { g_pRightView = this; }

// Clears whichever global points at this pane, so later lookups see null rather than this pane.
CvsLeftView::~CvsLeftView() {
    if (g_pLeftView == this) g_pLeftView = nullptr;
    if (g_pRightView == this) g_pRightView = nullptr;
    if (g_pActivePane == this) g_pActivePane = nullptr;
}

CvsLeftView* CvsLeftView::GetActivePane() { return g_pActivePane; }

// The early return leaves the buttons alone on repeated clicks. Otherwise both panes refresh, so
// the pane that was active disables its buttons.
void CvsLeftView::Activate() {
    if (g_pActivePane == this) return;
    g_pActivePane = this;
    if (g_pLeftView) g_pLeftView->UpdateButtons();
    if (g_pRightView) g_pRightView->UpdateButtons();
}

void CvsLeftView::UpdateButtons() {
    // Only the active pane's commands have a handler; Folders belongs to both.
    const bool active = g_pActivePane == this;
    // The right pane has no mode button, hence the null test.
    for (wxButton* b : {m_btnUp, m_btnNewFolder, m_btnViews, m_btnConvertMode})
        if (b) b->Enable(active);
}

// Lays the controls out in fixed pixels from the client width, not the event's size: a 47-pixel
// toolbar at the top and the list filling the rest. The right pane has no mode button, so its
// other controls shift 37 pixels right. For example, at w = 600 the left pane's Views button sits
// at 516 and the right pane's at 553.
void CvsLeftView::OnSize(wxSizeEvent& e) {
    const int cx = e.GetSize().x, cy = e.GetSize().y;
    const wxSize client = GetClientSize();
    const int w = client.x, h = client.y;
    (void)cx;
    (void)cy;
    m_wndList->SetSize(0, 47, w, std::max(0, h - 47));
    m_wndToolBar->SetSize(0, -1, w, 47);
    const int shift = m_bLeft ? 0 : 37;
    m_wndPathCombo->SetSize(5, 11, std::max(10, w - 191 + shift), 32);
    m_btnFolders->SetSize(w - 186 + shift, 10, 22, m_wndPathCombo->GetSize().y + 2);
    m_btnUp->SetSize(w - 158 + shift, 5, 32, 32);
    m_btnNewFolder->SetSize(w - 121 + shift, 5, 32, 32);
    m_btnViews->SetSize(w - 84 + shift, 5, 32, 32);
    if (m_btnConvertMode) m_btnConvertMode->SetSize(w - 47, 5, 32, 32);
}

// Re-sends only the int code as a new event to the top-level window's handler, rather than
// skipping the original event. The top-level window is skipped if it is this pane itself.
void CvsLeftView::OnShellNotify(wxCommandEvent& e) {
    // Passed on to the frame, which shows the browser for the Internet (5).
    wxWindow* frame = wxGetTopLevelParent(this);
    if (frame && frame != this) {
        wxCommandEvent relay(wxEVT_SHELL_NOTIFY);
        relay.SetInt(e.GetInt());
        frame->GetEventHandler()->ProcessEvent(relay);
    }
}

bool CvsLeftView::SelectPath(const wxString& path) { return m_wndFolderTree->SelectPath(path.utf8_string()); }

// Empty text is ignored. Otherwise the tree resolves the path, and its success result is dropped.
void CvsLeftView::OnPathComboSelChange(wxCommandEvent& e) {
    const wxString text = e.GetString();
    if (!text.empty()) m_wndFolderTree->SelectPath(text.utf8_string());
}

void CvsLeftView::OnPathEntered(wxCommandEvent&) {
    const wxString text = m_wndPathCombo->GetValue();
    if (!text.empty()) m_wndFolderTree->SelectPath(text.utf8_string());
}

void CvsLeftView::GoUpOneLevel() { m_wndFolderTree->GoUpOneLevel(); }

// Cycles Large, Small, List, Details and back to Large. Any other view value leaves the view
// unchanged.
void CvsLeftView::NextView() {
    switch (m_wndList->GetView()) {
    case CShellListCtrl::LargeIcons: m_wndList->SetView(CShellListCtrl::SmallIcons); break;
    case CShellListCtrl::SmallIcons: m_wndList->SetView(CShellListCtrl::ListView); break;
    case CShellListCtrl::ListView: m_wndList->SetView(CShellListCtrl::Details); break;
    case CShellListCtrl::Details: m_wndList->SetView(CShellListCtrl::LargeIcons); break;
    }
}

void CvsLeftView::OnNewFolder() { m_wndList->OnShellMenuCommand(shellmenu::NEW_FOLDER); }

void CvsLeftView::ToggleFolders() { m_wndFolderTree->TogglePopup(this, m_wndPathCombo); }

void CvsLeftView::ApplyConvertLook() {
    if (!m_btnConvertMode) return;
    m_btnConvertMode->SetBitmap(
        wxArtProvider::GetBitmap(g_bConvertAndCopy ? wxART_TICK_MARK : wxART_CROSS_MARK, wxART_BUTTON, wxSize(16, 16)));
    m_btnConvertMode->SetToolTip(ConvertModeTip());
}

// Sets the global first, then applies the filter, refresh and icon to each registered pane, right
// then left. A pane registered in neither global is updated on its own afterwards, so the caller
// is always included.
void CvsLeftView::SetConvertMode(bool on) {
    g_bConvertAndCopy = on;
    for (CvsLeftView* pane : {static_cast<CvsLeftView*>(g_pRightView), g_pLeftView}) {
        if (!pane) continue;
        pane->m_wndList->SetFileFilter(on ? g_strMediaFilter : "");
        pane->m_wndList->RefreshList();
        pane->ApplyConvertLook();
    }
    if (this != g_pLeftView && this != g_pRightView) {
        m_wndList->SetFileFilter(on ? g_strMediaFilter : "");
        m_wndList->RefreshList();
        ApplyConvertLook();
    }
}

// Acts only for the left pane while it is active, so the command does nothing on an inactive pane.
// The mode is flipped before the dialog, so the dialog matching the new state is the one shown,
// between BeginModalSkinning and EndModalSkinning.
void CvsLeftView::OnToggleConversionMode() {
    if (!m_bLeft || g_pActivePane != this) return;
    BeginModalSkinning();
    SetConvertMode(!g_bConvertAndCopy);
    // The notice closes at once when the toggle prompts are switched off.
    if (g_bConvertAndCopy)
        CConvertEnabledPromptDlg().ShowModal();
    else
        CConvertDisabledPromptDlg().ShowModal();
    EndModalSkinning();
}
