#include "platform/paths.h"
#include "updater/ui/updater_settings_page.h"
#include "updater/update_installer.h"

void InitUpdater() {
    const std::string temp = GetTempFolder();
    if (!temp.empty()) RecoverUpdateJournal(GetProgramFolder(), temp);
    RegisterUpdaterOptionsPage();
}
