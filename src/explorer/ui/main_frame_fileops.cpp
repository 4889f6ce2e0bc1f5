/*
 * Carries out the frame's folder, shortcut, send-to, burn and filter commands on the active pane
 * and its file list. Commands that open a dialog are bracketed by BeginModalSkinning and
 * EndModalSkinning. The commands that choose a folder share Browse, which starts from the active
 * pane's current folder. After a change, the list is refreshed, and a chosen folder is selected in
 * the pane's tree when the pane has one. A missing active list or an empty selection ends a
 * command without a message.
 */
#include "explorer/ui/main_frame_fileops.h"

#include <wx/button.h>

#include "app/ui/main_frame.h"
#include "explorer/file_batch.h"
#include "explorer/send_to.h"
#include "explorer/shell_link.h"
#include "explorer/ui/burn_disc_dlg.h"
#include "explorer/ui/file_filter_dlg.h"
#include "explorer/ui/file_op_ui.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/maker_server.h"
#include "platform/modal_skinning.h"
#include "platform/paths.h"
#include "platform/ui/browse_for_folder.h"

namespace {
// The caption global is set before the pane is checked, so it changes even when this returns
// false. With no active pane no dialog opens and chosen keeps its value.
bool Browse(CMainFrame& frame, const std::string& title, const std::string& caption, std::string& chosen) {
    CvsLeftView* pane = CvsLeftView::GetActivePane();
    g_strBrowseCaption = caption;
    return pane && BrowseForFolder(pane->GetCurrentFolder().utf8_string(), chosen, title, &frame);
}
}  // namespace

void FileOpsCreateFolder(CMainFrame& frame) {
    BeginModalSkinning();
    std::string chosen;
    if (Browse(frame, "Create New Folder", "Create Folder", chosen)) {
        CvsLeftView* pane = CvsLeftView::GetActivePane();
        pane->m_wndList->RefreshList();
        pane->m_wndList->RefreshAll();
        if (pane->m_wndFolderTree) pane->m_wndFolderTree->SelectPath(chosen);
    }
    EndModalSkinning();
}

void FileOpsCreateShortcut(CMainFrame& frame) {
    CShellListCtrl* list = frame.ActiveList();
    if (!list) return;
    // Only the first selected item gets a shortcut, at the path ShortcutPathFor gives for it.
    const std::string target = list->GetFirstSelectedPath();
    if (target.empty()) return;
    CreateShellLink(target, ShortcutPathFor(target));  // silent, as the other file commands
    list->RefreshList();
}

void FileOpsSendToDisk(CMainFrame& frame) {
    BeginModalSkinning();
    std::string chosen;
    CShellListCtrl* list = frame.ActiveList();
    if (list && Browse(frame, "Send Files to Disk", "Send to Disk", chosen)) {
        const std::string paths = list->GetSelectedPathList();
        if (!paths.empty()) {
            // Name clashes are decided through AskReplaceWithDialog, and the report's problems are
            // shown before the list refreshes.
            const auto report = CopyFilesToFolder(paths, chosen, AskReplaceWithDialog(&frame));
            ShowBatchProblems(&frame, report);
            list->RefreshList();
            if (CvsLeftView* pane = CvsLeftView::GetActivePane(); pane && pane->m_wndFolderTree)
                pane->m_wndFolderTree->SelectPath(chosen);
        }
    }
    EndModalSkinning();
}

void FileOpsSendToEmail(CMainFrame& frame) {
    CShellListCtrl* list = frame.ActiveList();
    if (!list) return;
    const std::string paths = list->GetSelectedPathList();
    if (!paths.empty()) SendFilesByMail(paths, "My Video Files", SendToMailBody(MakerServerUrl("")));
}

void FileOpsSendToPrinter(CMainFrame& frame) {
    CShellListCtrl* list = frame.ActiveList();
    if (!list) return;
    const std::string paths = list->GetSelectedPathList();
    if (!paths.empty()) PrintFiles(paths);
}

bool FileOpsSelectionCommandsEnabled(CMainFrame& frame) {
    CShellListCtrl* list = frame.ActiveList();
    return list && !list->GetFirstSelectedPath().empty();
}

void FileOpsBurnDisc(CMainFrame& frame) {
    CShellListCtrl* list = frame.ActiveList();
    // With no active list the burn dialog still opens, with an empty selection.
    BurnFilesWithDialog(&frame, list ? list->GetSelectedPaths() : std::vector<std::string>());
}

void FileOpsShowFileFilterDialog(CMainFrame& frame, std::string& filter) {
    BeginModalSkinning();
    CFileFilter dlg(&frame);
    dlg.m_strFilter = filter;
    const int r = dlg.ShowModal();
    EndModalSkinning();
    // Skinning ends before the result is checked, so it is balanced on Cancel too. Cancel leaves
    // filter untouched.
    if (r != wxID_OK) return;
    filter = dlg.m_strFilter;
    // Both panes get the same filter; a null pane, or one without a list, is skipped.
    for (CvsLeftView* pane : {frame.m_pLeftView, frame.m_pRightView})
        if (pane && pane->m_wndList) {
            pane->m_wndList->SetFileFilter(filter);
            pane->m_wndList->RefreshList();
        }
}
