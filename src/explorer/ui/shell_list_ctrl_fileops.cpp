// CShellListCtrl: the file clipboard, paste, delete, drag and drop.
#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_set>

#include "app/settings.h"
#include "conversion/ui/run_batch_conversion.h"
#include "explorer/file_batch.h"
#include "explorer/path_list.h"
#include "explorer/ui/file_clipboard.h"
#include "explorer/ui/file_op_ui.h"
#include "explorer/ui/mode_prompt_dlg.h"
#include "explorer/ui/pt_tree_list.h"
#include "explorer/ui/shell_list_ctrl.h"

#include "explorer/details_jobs.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/modal_skinning.h"
#include "platform/paths.h"
#include "platform/ui/pump_messages.h"

bool g_bClipboardIsCut = false;
bool g_bMarkAsCut = false;

namespace {
class ListDropTarget : public wxFileDropTarget {
public:
    explicit ListDropTarget(CShellListCtrl* list) : m_list(list) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override {
        std::vector<std::string> files;
        for (const auto& n : names) files.push_back(n.utf8_string());
        // After the drag has ended, so that a prompt never holds the other program.
        m_list->CallAfter([list = m_list, p = wxPoint(x, y), files] { list->OnDropFiles(p, files); });
        return true;
    }

private:
    CShellListCtrl* m_list;
};

void ShowClipboardError(wxWindow* parent, const std::string& text) {
    BeginModalSkinning();
    wxMessageBox(wxString::FromUTF8(text), wxTheApp->GetAppDisplayName(), wxOK, parent);
    EndModalSkinning();
}

std::vector<std::string> FileNames(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const auto& p : paths) names.push_back(GetFileNameFromPath(p));
    return names;
}
}  // namespace

void CShellListCtrl::InitFileOps() {
    GetItemArea()->SetDropTarget(new ListDropTarget(this));
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    // The context menu's Paste entry appears for file addresses on the clipboard.
    PrivateClipboardListSource() = [] {
        ClipboardOffer offer;
        if (!ReadFileClipboard(offer)) return std::string();
        offer.text.reset();
        return PathListFromOffer(offer);
    };
}

std::string CShellListCtrl::GetSelectedPathList() {
    ClearCutMarks();
    std::string list;
    for (int r : GetSelectedRows()) {
        const auto p = GetItemPath(r);
        list += (p ? *p : std::string()) + ";";
        if (p && g_bMarkAsCut) m_cutPaths.insert(*p);
    }
    RefreshRowLooks();
    return list;
}

void CShellListCtrl::ClearCutMarks() {
    if (m_cutPaths.empty()) return;
    m_cutPaths.clear();
    RefreshRowLooks();
}

bool CShellListCtrl::CopyPathsToClipboard(const std::string& pathList) {
    std::string error;
    if (WriteFileClipboard(pathList, g_bMarkAsCut, error)) return true;
    ShowClipboardError(wxGetTopLevelParent(this), error);
    return false;
}

std::string CShellListCtrl::GetClipboardPathList() {
    ClipboardOffer offer;
    if (!ReadFileClipboard(offer)) {
        ShowClipboardError(wxGetTopLevelParent(this), "Cannot open the Clipboard");
        return {};
    }
    return PathListFromOffer(offer);
}

void CShellListCtrl::CopySelection(bool cut) {
    wxBusyCursor wait;
    g_bMarkAsCut = cut;
    const std::string list = GetSelectedPathList();
    CopyPathsToClipboard(list);
    g_bMarkAsCut = false;
    g_bClipboardIsCut = cut;
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void CShellListCtrl::PasteFiles(const std::string& folder) {
    ClipboardOffer offer;
    std::string list;
    if (ReadFileClipboard(offer)) list = PathListFromOffer(offer);
    else ShowClipboardError(wxGetTopLevelParent(this), "Cannot open the Clipboard");
    ClearCutMarks();
    if (g_bConvertAndCopy) {
        RunBatchConversion(nullptr, list, folder);
        RefreshList();
    } else if (!list.empty() && !folder.empty()) {
        const bool move = PasteMoves(g_bClipboardIsCut, offer, LastFileClipboardList());
        const auto report = PastePathList(list, folder, move, AskReplaceWithDialog(wxGetTopLevelParent(this)));
        ShowBatchProblems(wxGetTopLevelParent(this), report);
    }
    g_bClipboardIsCut = false;
    if (g_pLeftView && g_pLeftView->m_wndList) g_pLeftView->m_wndList->RefreshList();
    if (g_pRightView && g_pRightView->m_wndList) g_pRightView->m_wndList->RefreshList();
    RefreshList();
    SelectNames(FileNames(SplitPathList(list)));
}

void CShellListCtrl::SelectNames(const std::vector<std::string>& names) {
    const std::unordered_set<std::string> wanted(names.begin(), names.end());
    for (size_t i = 0; i < Rows().size(); ++i) {
        const auto p = GetItemPath(static_cast<int>(i));
        if (p && wanted.count(GetFileNameFromPath(*p)))
            SetItemState(static_cast<long>(i), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
}

void CShellListCtrl::DeleteSelection() {
    const auto rows = GetSelectedRows();
    if (rows.empty()) return;
    std::vector<std::string> paths;
    for (int r : rows)
        if (auto p = GetItemPath(r)) paths.push_back(*p);
    if (paths.empty()) return;
    wxWindow* top = wxGetTopLevelParent(this);
    if (top) top->Raise();
    const wxString question =
        paths.size() == 1
            ? wxString::Format("Are you sure you want to move \"%s\" to the Trash?",
                               wxString::FromUTF8(GetFileNameFromPath(paths[0])))
            : wxString::Format("Are you sure you want to move these %d items to the Trash?", static_cast<int>(paths.size()));
    BeginModalSkinning();
    const int answer = wxMessageBox(question, "Move to Trash", wxYES_NO | wxICON_QUESTION, top);
    EndModalSkinning();
    if (answer != wxYES) return;
    FileBatchReport report;
    for (const auto& p : paths) {
        const FileOpOutcome r = TrashItem(p);
        if (r.result == FileOpResult::Failed) report.problems.push_back(r);
        else if (r.result == FileOpResult::Done) report.done.push_back(p);
    }
    ShowBatchProblems(top, report);
    if (report.done.empty()) return;
    Freeze();
    RefreshList();
    if (GetItemCount() > 0) EnsureVisible(std::min<long>(rows[0], GetItemCount() - 1));
    Thaw();
    RequestFolderDetails();
}

std::string CShellListCtrl::DropTargetFolder(const wxPoint& point) const {
    int flags = 0;
    const long hit = const_cast<CShellListCtrl*>(this)->HitTest(point, flags);
    if (hit >= 0 && hit < static_cast<long>(Rows().size()) && Rows()[hit].IsFolder())
        if (auto p = GetItemPath(static_cast<int>(hit)); p && wxDirExists(wxString::FromUTF8(*p))) return *p;
    if (auto* pane = dynamic_cast<CvsLeftView*>(GetParent())) {
        const std::string text = pane->GetCurrentFolder().utf8_string();
        if (!text.empty() && text[0] == '/') return text;
    }
    return m_pTree ? m_pTree->GetSelectedFolderPath() : std::string();
}

void CShellListCtrl::OnDropFiles(const wxPoint& point, const std::vector<std::string>& files) {
    BeginModalSkinning();
    const bool inside = wxRect(GetItemArea()->GetClientSize()).Contains(point);
    const std::string folder = inside ? DropTargetFolder(point) : std::string();
    const int n = static_cast<int>(files.size());
    switch (DecideDrop(inside && !folder.empty(), g_bConvertAndCopy, files, folder)) {
    case DropAction::Nothing: break;
    case DropAction::Convert: {
        if (g_bPromptForConversion) {
            CPromptForConversion prompt(nullptr);
            prompt.m_strMessage = ConvertConfirmationText(n, folder);
            if (prompt.ShowModal() != wxID_OK) break;
        }
        g_bDetailsBusy = true;
        RunBatchConversion(nullptr, JoinPathList(files), folder);
        RefreshList();
        g_bDetailsBusy = false;
        break;
    }
    case DropAction::Move: {
        if (g_bPromptForFileMove) {
            CPromptForFileMove prompt(nullptr);
            prompt.m_strMessage = MoveConfirmationText(n, folder);
            if (prompt.ShowModal() != wxID_OK) break;
        }
        const auto report = MoveFilesToFolder(files, folder, AskReplaceWithDialog(wxGetTopLevelParent(this)));
        ShowBatchProblems(wxGetTopLevelParent(this), report);
        RefreshList();
        SelectNames(FileNames(files));
        PumpPendingMessages();
        break;
    }
    }
    EndModalSkinning();
}

void CShellListCtrl::OnBeginDrag(wxListEvent&) {
    wxFileDataObject data;
    for (int r : GetSelectedRows())
        if (auto p = GetItemPath(r)) data.AddFile(wxString::FromUTF8(*p));
    if (data.GetFilenames().empty()) return;
    wxDropSource source(data, this);
    source.DoDragDrop(wxDrag_AllowMove);
}
