#pragma once
#include <ctime>
#include <string>

#include "updater/update_feed.h"
#include "updater/update_installer.h"

// What the program hands the updater besides the downloaded files, and what
// the updater leaves for the program it starts again. Both are small text
// files in the private temporary folder.

// Written at Restart Now: which program to wait for and start again, and the
// history line's texts (the updater adds the date once it has installed).
struct UpdateHandOff {
    std::string programFileName;  // a bare name in the updater's own folder
    std::string name;             // the update's name
    std::string description;      // the release's extra description
    std::string installedOn;      // "Installed on:", the date follows
    std::string status;           // "Status Successfully installed."
};

bool WriteUpdateHandOff(const std::string& tempFolder, const UpdateHandOff& handOff);
// False when there is none or it cannot be read.
bool ReadUpdateHandOff(const std::string& tempFolder, UpdateHandOff& handOff);

// What the updater did: installed or not, and what the user should know.
struct UpdateOutcome {
    bool installed = false;
    std::string message;  // the reason it was not installed, or a problem after installing
};

bool WriteUpdateOutcome(const std::string& tempFolder, const UpdateOutcome& outcome);
// Reads the outcome and removes it, so that it is told once; false when there
// is none.
bool TakeUpdateOutcome(const std::string& tempFolder, UpdateOutcome& outcome);

// The updater's ending: the history line when the update was installed (only
// then), the outcome file, the hand-off removed. `historyPath` empty: the
// user's history file.
UpdateOutcome FinishUpdate(const std::string& tempFolder, const UpdateInstallResult& result,
                           std::time_t now, const std::string& historyPath = {});

// The text the program shows for an outcome; empty when there is nothing to say.
std::string UpdateOutcomeText(const UpdateOutcome& outcome);

// A complete download's release (its version, name, page, description,
// critical flag and date), kept beside the download so that a later start
// can offer to install it.
bool RememberDownloadedUpdate(const std::string& tempFolder, const UpdateInfo& info);
void ForgetDownloadedUpdate(const std::string& tempFolder);
// The release of a complete download in `tempFolder` that still passes the
// updater's checks (lists, manifest, checksums, newer than the version
// installed in `programFolder`); false when there is none.
bool FindDownloadedUpdate(const std::string& programFolder, const std::string& tempFolder, UpdateInfo& info);
