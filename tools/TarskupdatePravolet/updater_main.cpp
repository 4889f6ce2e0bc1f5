// The updater. Started without arguments by the program after an update was
// downloaded: waits for the program to end, installs the update from the
// private temporary folder into its own folder (or leaves everything as it
// was), records the installation in the update history, leaves its outcome
// for the program and starts the program again.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/paths.h"
#include "platform/process.h"
#include "updater/update_handoff.h"
#include "updater/update_installer.h"
#include "updater/update_names.h"

namespace {

// The program named by the hand-off when it is a plain file in our folder,
// else the main executable.
std::string ProgramToRestart(const std::string& programFolder, const std::string& tempFolder) {
    UpdateHandOff handOff;
    struct stat st {};
    if (ReadUpdateHandOff(tempFolder, handOff) && UpdateNameProblem(handOff.programFileName).empty() &&
        ::stat((programFolder + handOff.programFileName).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return handOff.programFileName;
    return "Halvergent";
}

}  // namespace

int main() {
    UpdateInstallSettings settings;
    settings.programFolder = GetProgramFolder();
    settings.tempFolder = GetTempFolder();
    if (const char* wait = std::getenv("QUORVANE_UPDATER_WAIT_MS")) {
        const long ms = std::strtol(wait, nullptr, 10);
        if (ms > 0) settings.waitLimit = std::chrono::milliseconds(ms);
    }
    if (settings.programFolder.empty() || settings.tempFolder.empty()) {
        std::fprintf(stderr, "TarskupdatePravolet: cannot find the program or temporary folder\n");
        return 2;
    }
    settings.programFileName = ProgramToRestart(settings.programFolder, settings.tempFolder);
    const UpdateInstallResult result = InstallUpdate(settings);
    const UpdateOutcome outcome = FinishUpdate(settings.tempFolder, result, std::time(nullptr));
    if (!outcome.message.empty())
        std::fprintf(stderr, "TarskupdatePravolet: %s\n", outcome.message.c_str());

    // The program starts again, updated or not, and tells the user the outcome.
    SpawnOptions options;
    options.stdoutTo = OutputTo::Null;
    options.stderrTo = OutputTo::Null;
    ChildProcess program = SpawnProcess(
        OwnProgramPath(settings.programFolder, settings.programFileName), {}, options);
    if (!program.Started()) {
        std::fprintf(stderr, "TarskupdatePravolet: cannot start %s: %s\n",
                     settings.programFileName.c_str(), program.SpawnErrorText().c_str());
        return 3;
    }
    return result.installed ? 0 : 1;
}
