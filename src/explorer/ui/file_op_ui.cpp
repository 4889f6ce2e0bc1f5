/*
 * Wraps the file operations' questions in message boxes over a parent window. Each modal box sits
 * between BeginModalSkinning and EndModalSkinning. AskReplaceWithDialog yields a callback a batch
 * can call for each name collision. TrashAfterAsking confirms once, moves each path to the Trash,
 * sorts the outcomes into the report and shows the failures together in one box.
 */
#include "explorer/ui/file_op_ui.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "platform/modal_skinning.h"
#include "explorer/shell_file_rules.h"
#include "platform/paths.h"

// The callback captures `parent` by value, so the window must outlive every use of the returned
// callback.
AskReplace AskReplaceWithDialog(wxWindow* parent) {
    return [parent](const std::string& source, const std::string& target) {
        wxMessageDialog dlg(parent,
                            wxString::Format("The folder %s already has an item named \"%s\".\n\nReplace it with the one from %s?",
                                             wxString::FromUTF8(GetFolderFromPath(target)),
                                             wxString::FromUTF8(GetFileNameFromPath(target)), wxString::FromUTF8(source)),
                            wxTheApp->GetAppDisplayName(), wxYES_NO | wxCANCEL | wxICON_QUESTION | wxNO_DEFAULT);
        // Yes, No and Cancel are relabelled; wxNO_DEFAULT makes Skip the default answer.
        dlg.SetYesNoCancelLabels("&Replace", "&Skip", "Cancel");
        BeginModalSkinning();
        const int answer = dlg.ShowModal();
        EndModalSkinning();
        // Any answer that is neither Yes nor No, such as closing the box, counts as Cancel.
        if (answer == wxID_YES) return CollisionAnswer::Replace;
        if (answer == wxID_NO) return CollisionAnswer::Skip;
        return CollisionAnswer::Cancel;
    };
}

void ShowBatchProblems(wxWindow* parent, const FileBatchReport& report) {
    // No box at all when the batch had no problems.
    if (report.problems.empty()) return;
    wxString text;
    // One line per problem, all in a single box.
    for (const auto& p : report.problems) text += wxString::FromUTF8(DescribeProblem(p)) + "\n";
    BeginModalSkinning();
    wxMessageBox(text, wxTheApp->GetAppDisplayName(), wxOK | wxICON_ERROR, parent);
    EndModalSkinning();
}

FileBatchReport TrashAfterAsking(wxWindow* parent, const std::vector<std::string>& paths) {
    FileBatchReport report;
    if (paths.empty()) return report;
    // The parent is raised first so the question appears over it.
    if (parent) parent->Raise();
    // One item is named, for example "Are you sure you want to move "a.txt" to the Trash?"; three
    // items give "these 3 items".
    const wxString question =
        paths.size() == 1
            ? wxString::Format("Are you sure you want to move \"%s\" to the Trash?",
                               wxString::FromUTF8(GetFileNameFromPath(paths[0])))
            : wxString::Format("Are you sure you want to move these %d items to the Trash?", static_cast<int>(paths.size()));
    BeginModalSkinning();
    const int answer = wxMessageBox(question, "Move to Trash", wxYES_NO | wxICON_QUESTION, parent);
    EndModalSkinning();
    // Any answer but Yes returns an empty report with nothing trashed.
    if (answer != wxYES) return report;
    for (const auto& p : paths) {
        const FileOpOutcome r = TrashItem(p);
        // An outcome that is neither Failed nor Done goes into neither list.
        if (r.result == FileOpResult::Failed) report.problems.push_back(r);
        else if (r.result == FileOpResult::Done) report.done.push_back(p);
    }
    ShowBatchProblems(parent, report);
    return report;
}
