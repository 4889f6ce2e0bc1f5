// The updater. Started without arguments by the program after an update was
// downloaded: waits for the program to end, installs the update from the
// private temporary folder into its own folder (or leaves everything as it
// was) and starts the program again.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/paths.h"
#include "platform/process.h"
#include "updater/update_installer.h"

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
    const UpdateInstallResult result = InstallUpdate(settings);
    if (!result.installed)
        std::fprintf(stderr, "TarskupdatePravolet: the update was not installed: %s\n",
                     result.error.c_str());

    // The program starts again, updated or not.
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
