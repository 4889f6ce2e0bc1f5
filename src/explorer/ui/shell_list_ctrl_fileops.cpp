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
#include "explorer/shell_link.h"
#include "explorer/ui/file_clipboard.h"
#include "explorer/ui/file_op_ui.h"
#include "explorer/ui/mode_prompt_dlg.h"
#include "explorer/ui/pt_tree_list.h"
#include "explorer/ui/shell_icon_grid.h"
#include "explorer/ui/shell_list_ctrl.h"

#include "explorer/details_jobs.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/modal_skinning.h"
#include "platform/display_text.h"
#include "platform/paths.h"
#include "platform/ui/pump_messages.h"

// Set by CopySelection to whether the last copy was a cut; PasteFiles clears it after every paste,
// so only the first paste after a cut can move the files.
bool g_bClipboardIsCut = false;
// True only while CopySelection collects the paths and writes the clipboard, so the collected
// paths enter m_cutPaths and WriteFileClipboard is told it is a cut.
bool g_bMarkAsCut = false;

namespace {
// Takes the dropped text/uri-list itself: the paths come back byte for byte,
// also those that are not UTF-8.
class ListDropTarget : public wxDropTarget {
public:
    // Accepts only the uri-list format, as raw bytes; the bare list pointer is held, and the
    // target is set on the list's own item areas.
    explicit ListDropTarget(CShellListCtrl* list)
        : wxDropTarget(new wxCustomDataObject(wxDataFormat(fileclip::kUriList))), m_list(list) {}
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override {
        if (!GetData()) return wxDragNone;
        // GetData has filled the custom data object created in the constructor, so the cast
        // matches it.
        const auto* data = static_cast<wxCustomDataObject*>(GetDataObject());
        const std::vector<std::string> files =
            ParseUriList(std::string(static_cast<const char*>(data->GetData()), data->GetSize())).paths;
        // A drop without any path is refused; otherwise the suggested result is returned at once,
        // though the files are handled later.
        if (files.empty()) return wxDragNone;
        // After the drag has ended, so that a prompt never holds the other program.
        m_list->CallAfter([list = m_list, p = wxPoint(x, y), files] { list->OnDropFiles(p, files); });
        return def;
    }

private:
    CShellListCtrl* m_list;
};

// The skinning calls bracket the modal box, as every prompt here does.
void ShowClipboardError(wxWindow* parent, const std::string& text) {
    BeginModalSkinning();
    wxMessageBox(wxString::FromUTF8(text), wxTheApp->GetAppDisplayName(), wxOK, parent);
    EndModalSkinning();
}

// Addresses on the clipboard that name no file here: said, not passed over.
void ShowUnusableEntries(wxWindow* parent, const std::vector<UnusableEntry>& entries) {
    wxString text = "These clipboard entries cannot be pasted:\n";
    // At most ten entries are listed: with 13, ten lines follow and then "... and 3 more".
    const size_t shown = std::min<size_t>(entries.size(), 10);
    for (size_t i = 0; i < shown; ++i)
        text += "\n" + wxString::FromUTF8(DisplayText(entries[i].entry)) + " (" + entries[i].reason + ")";
    if (entries.size() > shown) text += wxString::Format("\n... and %d more", static_cast<int>(entries.size() - shown));
    BeginModalSkinning();
    wxMessageBox(text, wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, parent);
    EndModalSkinning();
}

// Names only, so that SelectNames can find the pasted or moved items among the rows of the target
// folder.
std::vector<std::string> FileNames(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const auto& p : paths) names.push_back(GetFileNameFromPath(p));
    return names;
}
}  // namespace

void CShellListCtrl::InitFileOps() {
    // A drag from a row of the details view begins once the pointer has gone
    // the drag distance from the press, wherever it is then. The toolkit's
    // report list begins one only when its third move event after the press
    // lies on a row: a quick drag from a short list towards the lower part
    // of the other pane, already past the last row by then, never began. Its
    // move events while the button is down after a press on a row are
    // therefore kept from it.
    if (m_rowsWindow) {
        // Skip lets the list still select on the press; only a press on a row arms the drag, which
        // also needs the press point for the distance check.
        m_rowsWindow->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            e.Skip();
            int flags = 0;
            const long hit = wxListCtrl::HitTest(e.GetPosition(), flags);
            const bool onRow = hit >= 0 && (flags & wxLIST_HITTEST_ONITEM);
            m_dragRow = onRow ? hit : -1;
            m_dragFrom = e.GetPosition();
        });
        m_rowsWindow->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            e.Skip();
            m_dragRow = -1;
        });
        m_rowsWindow->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            // A move without the button down, or after a press off any row, disarms and goes on to
            // the list as usual.
            if (m_dragRow < 0 || !e.LeftIsDown()) {
                m_dragRow = -1;
                e.Skip();
                return;
            }
            // Not skipped: until the drag distance is passed, these move events are kept from the
            // list, so it cannot start its own drag.
            if (!IsPastDragDistance(m_rowsWindow, e.GetPosition() - m_dragFrom)) return;
            const long row = m_dragRow;
            m_dragRow = -1;
            // m_dragRow is cleared first, so one press starts at most one drag; the drag starts
            // from the press point, not from where the pointer is now.
            SendListBeginDrag(this, row, m_dragFrom);
        });
    }
    // Both the details rows window and the grid get a drop target and the tip handler; HitTest
    // answers for the present view, which is the one receiving the events.
    for (wxWindow* area : GetItemAreas()) {
        area->SetDropTarget(new ListDropTarget(this));
        // A shortcut's item shows its description as the item's tip.
        area->Bind(wxEVT_MOTION, [this, area](wxMouseEvent& e) {
            e.Skip();
            int flags = 0;
            const long hit = HitTest(e.GetPosition(), flags);
            wxString tip;
            if (hit >= 0 && hit < static_cast<long>(Rows().size()) && (flags & wxLIST_HITTEST_ONITEM) &&
                !Rows()[hit].linkTarget.empty())
                tip = wxString::FromUTF8(ShortcutDescription(Rows()[hit].linkTarget));
            // The tip is only set or unset when its text changes, not on every move.
            if (area->GetToolTipText() == tip) return;
            if (tip.empty()) area->UnsetToolTip();
            else area->SetToolTip(tip);
        });
    }
    // The clipboard source is shared by the whole program, so it is installed once, by the first
    // list that runs this.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    // The context menu's Paste entry appears for file addresses on the clipboard.
    PrivateClipboardListSource() = [] {
        ClipboardOffer offer;
        if (!ReadFileClipboard(offer)) return std::string();
        // The offer's text part is dropped before FilesFromOffer, so the menu's list is built
        // without it.
        offer.text.reset();
        return ConversionList(FilesFromOffer(offer));
    };
}

std::string CShellListCtrl::GetSelectedPathList() { return JoinPathList(GetSelectedPaths()); }

// Clears the old cut marks first, so each copy or cut replaces the previous look; the paths come
// in GetSelectedRows order.
std::vector<std::string> CShellListCtrl::GetSelectedPaths() {
    ClearCutMarks();
    std::vector<std::string> paths;
    for (int r : GetSelectedRows()) {
        const auto p = GetItemPath(r);
        if (!p || p->empty()) break;  // as the ";"-list ends at its first empty token
        paths.push_back(*p);
        if (g_bMarkAsCut) m_cutPaths.insert(*p);
    }
    // Redraws so that the cleared marks, and the new ones of a cut, show.
    Refresh();
    return paths;
}

void CShellListCtrl::ClearCutMarks() {
    // Nothing to clear means no redraw.
    if (m_cutPaths.empty()) return;
    m_cutPaths.clear();
    Refresh();
}

void CShellListCtrl::DropGoneCutMarks() {
    // Checks each marked path with ItemExists; it does not redraw.
    std::erase_if(m_cutPaths, [](const std::string& path) { return !ItemExists(path); });
}

bool CShellListCtrl::CopyPathsToClipboard(const std::vector<std::string>& paths) {
    std::string error;
    // On failure the error text is shown on the top-level window and false is returned.
    if (WriteFileClipboard(paths, g_bMarkAsCut, error)) return true;
    ShowClipboardError(wxGetTopLevelParent(this), error);
    return false;
}

std::string CShellListCtrl::GetClipboardPathList() {
    ClipboardOffer offer;
    if (!ReadFileClipboard(offer)) {
        ShowClipboardError(wxGetTopLevelParent(this), "Cannot open the Clipboard");
        return {};
    }
    return ConversionList(FilesFromOffer(offer));
}

void CShellListCtrl::CopySelection(bool cut) {
    wxBusyCursor wait;
    // The flag must be set before GetSelectedPaths and CopyPathsToClipboard, which both read it,
    // and is reset right after.
    g_bMarkAsCut = cut;
    CopyPathsToClipboard(GetSelectedPaths());
    g_bMarkAsCut = false;
    g_bClipboardIsCut = cut;
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void CShellListCtrl::PasteFiles(const std::string& target) {
    std::string folder = target;
    // With no target the list's own folder, or the one FolderForNewItems asks for; when that is
    // empty too, nothing is pasted.
    if (folder.empty()) folder = FolderForNewItems("paste into it");
    if (folder.empty()) return;
    ClipboardOffer offer;
    ClipboardFiles files;
    // A failed read is shown but the paste goes on with no files, so the marks, the cut flag and
    // the refreshes below still happen.
    if (ReadFileClipboard(offer)) files = FilesFromOffer(offer);
    else ShowClipboardError(wxGetTopLevelParent(this), "Cannot open the Clipboard");
    // The paste takes up the cut, whichever list it was made in.
    for (CvsLeftView* pane : {g_pLeftView, static_cast<CvsLeftView*>(g_pRightView)})
        if (pane && pane->m_wndList && pane->m_wndList != this) pane->m_wndList->ClearCutMarks();
    ClearCutMarks();
    const std::vector<std::string> sources = PasteSources(files);
    // In convert-and-copy mode the whole clipboard list goes to the batch conversion and unusable
    // entries are not reported.
    if (g_bConvertAndCopy) {
        RunBatchConversion(nullptr, ConversionList(files), folder);
        RefreshList();
    } else if (!folder.empty()) {
        if (!files.unusable.empty()) ShowUnusableEntries(wxGetTopLevelParent(this), files.unusable);
        if (!sources.empty()) {
            // Whether this paste moves is decided from the cut flag, the offer and the list this
            // program last wrote.
            const bool move = PasteMoves(g_bClipboardIsCut, offer, LastFileClipboardList());
            const auto report = PastePaths(sources, folder, move, AskReplaceWithDialog(wxGetTopLevelParent(this)));
            ShowBatchProblems(wxGetTopLevelParent(this), report);
        }
    }
    g_bClipboardIsCut = false;
    // Both panes are refilled, as a move empties the source folder, which the other pane may show.
    if (g_pLeftView && g_pLeftView->m_wndList) g_pLeftView->m_wndList->RefreshList();
    if (g_pRightView && g_pRightView->m_wndList) g_pRightView->m_wndList->RefreshList();
    RefreshList();
    // The pasted names are selected in addition to what the refill left selected.
    SelectNames(FileNames(sources));
}

void CShellListCtrl::SelectNames(const std::vector<std::string>& names) {
    // A hash set of the names; every row whose file name is in it is added to the selection, and
    // none is deselected.
    const std::unordered_set<std::string> wanted(names.begin(), names.end());
    for (size_t i = 0; i < Rows().size(); ++i) {
        const auto p = GetItemPath(static_cast<int>(i));
        if (p && wanted.count(GetFileNameFromPath(*p)))
            SetItemState(static_cast<long>(i), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
}

// Rows without a path are skipped here, while GetSelectedPaths stops at the first one.
void CShellListCtrl::DeleteSelection() {
    const auto rows = GetSelectedRows();
    if (rows.empty()) return;
    std::vector<std::string> paths;
    for (int r : rows)
        if (auto p = GetItemPath(r)) paths.push_back(*p);
    if (paths.empty()) return;
    const FileBatchReport report = TrashAfterAsking(wxGetTopLevelParent(this), paths);
    // When nothing went to the trash, the list is left as it was.
    if (report.done.empty()) return;
    Freeze();
    RefreshList();
    // The first deleted row's index, kept in range: after deleting rows 7 and 8 of 9, the count is
    // 7 and row min(7, 6) = 6 is scrolled into view.
    if (GetItemCount() > 0) EnsureVisible(std::min<long>(rows[0], GetItemCount() - 1));
    Thaw();
    // The selection is likely gone, so the folder's details are asked for.
    RequestFolderDetails();
}

// A folder row under the point that exists as a directory; otherwise the pane's current folder
// when it starts with "/"; otherwise the tree's selected folder, which may be empty.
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
    // The point is checked against the client size of the present view's item area; a drop outside
    // it gets no folder.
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
        // The busy flag is held only while the conversion and the refill run.
        g_bDetailsBusy = true;
        RunBatchConversion(nullptr, JoinPathList(files), folder);
        RefreshList();
        g_bDetailsBusy = false;
        break;
    }
    case DropAction::Move: {
        // What cannot go is refused, with the reason, before the rest is asked about.
        std::vector<std::string> movable = files;
        FileBatchReport refused;
        // RefusedMoves takes the refused files out of movable; they are reported even when nothing
        // is left to move.
        refused.problems = RefusedMoves(movable, folder);
        ShowBatchProblems(wxGetTopLevelParent(this), refused);
        if (movable.empty()) break;
        if (g_bPromptForFileMove) {
            CPromptForFileMove prompt(nullptr);
            prompt.m_strMessage = MoveConfirmationText(static_cast<int>(movable.size()), folder);
            if (prompt.ShowModal() != wxID_OK) break;
        }
        const auto report = MoveFilesToFolder(movable, folder, AskReplaceWithDialog(wxGetTopLevelParent(this)));
        ShowBatchProblems(wxGetTopLevelParent(this), report);
        RefreshList();
        // All dropped names are selected, including those that were refused.
        SelectNames(FileNames(files));
        PumpPendingMessages();
        break;
    }
    }
    EndModalSkinning();
}

void CShellListCtrl::OnBeginDrag(wxListEvent&) {
    // Cleared so that the release ending the drag cannot start a slow-click rename.
    m_clickedSoleRow = -1;  // a drag is no click: it renames nothing
    std::vector<std::string> paths;
    // Rows without a path are left out of the drag.
    for (int r : GetSelectedRows())
        if (auto p = GetItemPath(r)) paths.push_back(*p);
    DragFiles(this, paths);
}
