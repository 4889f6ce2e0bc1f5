#include <wx/msgdlg.h>

#include "app/ui/app_strings.h"
#include "platform/modal_skinning.h"
#include "platform/paths.h"
#include "updater/ui/updater_settings_page.h"
#include "updater/update_handoff.h"
#include "updater/update_installer.h"

void RecoverInterruptedUpdate() {
    const std::string temp = GetTempFolder();
    if (!temp.empty()) RecoverUpdateJournal(GetProgramFolder(), temp);
}

void InitUpdater() {
    const std::string temp = GetTempFolder();
    if (!temp.empty()) {
        // The updater that started this copy left its outcome: a refusal or a
        // problem is told before the main window and its update check appear.
        UpdateOutcome outcome;
        if (TakeUpdateOutcome(temp, outcome)) {
            const std::string text = UpdateOutcomeText(outcome);
            if (!text.empty()) {
                BeginModalSkinning();
                wxMessageBox(wxString::FromUTF8(text), AppTitle(), wxOK | wxICON_WARNING);
                EndModalSkinning();
            }
        }
    }
    RegisterUpdaterOptionsPage();
}
