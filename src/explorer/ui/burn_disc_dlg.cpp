#include "explorer/ui/burn_disc_dlg.h"

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "explorer/disc_burn.h"
#include "platform/modal_skinning.h"

int BurnDiscWithDialog(wxWindow* parent) {
    std::string staging;
    const std::string title = "Burn to Disc";
    BeginModalSkinning();
    struct End {
        ~End() { EndModalSkinning(); }
    } end;
    if (GetBurnStagingFolder(staging) == 3) {
        wxMessageBox("Burning needs the program xorriso, which is not installed.", title, wxOK | wxICON_ERROR, parent);
        return 2;
    }
    const auto drives = ListBurnDrives();
    if (drives.empty()) {
        wxMessageBox("No disc writer was found.", title, wxOK | wxICON_INFORMATION, parent);
        return 2;
    }
    wxArrayString names;
    for (const auto& d : drives) names.Add(wxString::FromUTF8(d.device));
    const int choice = wxGetSingleChoiceIndex("Write the staged files to the disc in:", title, names, 0, parent);
    if (choice < 0) return 1;
    std::atomic<bool> done{false};
    int result = 1;
    std::string log;
    std::thread worker([&] {
        result = BurnStagedFiles(drives[choice].device, staging, &log);
        done = true;
    });
    {
        wxProgressDialog progress(title, "Writing a new session to the disc...", 100, parent, wxPD_APP_MODAL);
        while (!done) {
            progress.Pulse();
            wxMilliSleep(100);
        }
    }
    worker.join();
    if (result == 0) wxMessageBox("The files were written to the disc.", title, wxOK | wxICON_INFORMATION, parent);
    else if (result == 2) wxMessageBox("There are no files to write.", title, wxOK | wxICON_INFORMATION, parent);
    else wxMessageBox("The disc could not be written:\n" + wxString::FromUTF8(log.substr(log.size() > 2000 ? log.size() - 2000 : 0)),
                      title, wxOK | wxICON_ERROR, parent);
    return result;
}
