/*
 * Guides a burn: checks for xorriso and a writer, lets the user pick a drive, copies the files
 * into the staging folder, and burns from a worker thread under a pulsing progress window. It
 * returns 2 when there is no tool, writer or file, and 1 when the folder cannot be made or the
 * choice or copy is cancelled. After a burn, it returns the burn's own result.
 */
#include "explorer/ui/burn_disc_dlg.h"

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

#include <atomic>
#include <thread>

#include "explorer/disc_burn.h"
#include "explorer/file_batch.h"
#include "explorer/ui/file_op_ui.h"
#include "platform/modal_skinning.h"

namespace {
const char* const kTitle = "Burn to Disc";

// xorriso in a worker while a progress window pulses.
int RunBurn(wxWindow* parent, const std::string& device, const std::string& staging, std::string& log) {
    // done is atomic so the loop below sees the worker's store. result and log are read only after
    // the join.
    std::atomic<bool> done{false};
    int result = 1;
    std::thread worker([&] {
        result = BurnStagedFiles(device, staging, &log);
        done = true;
    });
    {
        wxProgressDialog progress(kTitle, "Writing a new session to the disc...", 100, parent, wxPD_APP_MODAL);
        while (!done) {
            progress.Pulse();
            wxMilliSleep(100);
        }
    }
    worker.join();
    return result;
}
}  // namespace

int BurnFilesWithDialog(wxWindow* parent, const std::vector<std::string>& paths) {
    BeginModalSkinning();
    // EndModalSkinning runs from this destructor on every return below.
    struct End {
        ~End() { EndModalSkinning(); }
    } end;
    std::string staging;
    const int where = GetBurnStagingFolder(staging);
    // However the burn ends, nothing stays staged: the staging folder holds
    // copies that nobody sees, and what an earlier try left there belongs to
    // no burn now.
    struct Unstage {
        // This is empty only when xorriso is missing (where == 3). When the folder cannot be
        // created, the clean-up still runs.
        std::string folder;
        ~Unstage() {
            if (!folder.empty()) ClearBurnStagingFolder(folder);
        }
    } unstage{where == 3 ? std::string() : staging};
    if (where == 3) {
        wxMessageBox("Burning needs the program xorriso, which is not installed.", kTitle, wxOK | wxICON_ERROR, parent);
        return 2;
    }
    // A writer first: without one nothing is copied anywhere.
    const auto drives = ListBurnDrives();
    if (drives.empty()) {
        wxMessageBox("No disc writer was found.", kTitle, wxOK | wxICON_INFORMATION, parent);
        return 2;
    }
    if (where != 0) {
        wxMessageBox(wxString::Format("The staging folder %s cannot be created.", wxString::FromUTF8(staging)), kTitle,
                     wxOK | wxICON_ERROR, parent);
        return 1;
    }
    wxArrayString names;
    for (const auto& d : drives) names.Add(wxString::FromUTF8(d.device));
    // The names follow the order of drives, so the index selects drives[choice]. A negative index
    // means the choice was cancelled.
    const int choice = wxGetSingleChoiceIndex("Write the staged files to the disc in:", kTitle, names, 0, parent);
    if (choice < 0) return 1;

    // Leftovers of an earlier try are cleared first, so only these paths are burned.
    ClearBurnStagingFolder(staging);
    const FileBatchReport staged = CopyPathsToFolder(paths, staging, AskReplaceWithDialog(parent));
    ShowBatchProblems(parent, staged);
    if (staged.cancelled) return 1;
    if (staged.done.empty()) {
        wxMessageBox("There are no files to write.", kTitle, wxOK | wxICON_INFORMATION, parent);
        return 2;
    }
    std::string log;
    const int result = RunBurn(parent, drives[choice].device, staging, log);
    // A failure shows at most the last 2000 bytes of the log: a 5000-byte log is shown from byte
    // 3000.
    if (result == 0) wxMessageBox("The files were written to the disc.", kTitle, wxOK | wxICON_INFORMATION, parent);
    else if (result == 2) wxMessageBox("There are no files to write.", kTitle, wxOK | wxICON_INFORMATION, parent);
    else
        wxMessageBox("The disc could not be written:\n" +
                         wxString::FromUTF8(log.substr(log.size() > 2000 ? log.size() - 2000 : 0)),
                     kTitle, wxOK | wxICON_ERROR, parent);
    return result;
}
