#pragma once
#include <chrono>
#include <string>

// The updater's work: wait for the program to end, check the downloaded
// update again, replace the program's files with a journal and backups, and
// roll everything back on any error.

struct UpdateInstallSettings {
    std::string programFolder;                  // ends with "/"
    std::string tempFolder;                     // ends with "/"
    std::string programFileName = "Halvergent"; // the copies to wait for
    std::chrono::milliseconds waitLimit{60000};
};

struct UpdateInstallResult {
    bool installed = false;
    std::string error;  // why nothing was installed
};

// Checks, before touching anything, that both lists agree and end with
// "version.info", that every name is a safe bare name, that every file matches
// the manifest and that the new version is newer than the installed one. Then
// each file is copied beside its target, synced and renamed over it after a
// backup was kept ("version.info" last); on any error every backup is put back.
// Finally the update's own files are removed from the temporary folder.
UpdateInstallResult InstallUpdate(const UpdateInstallSettings& settings);

// Only the checks of InstallUpdate; empty when they pass, else the reason.
std::string VerifyDownloadedUpdate(const std::string& programFolder, const std::string& tempFolder);

// Rolls back an installation that was interrupted (its journal in the
// temporary folder names the replaced files); a finished one only loses its
// backups. Safe to call at every start; false when a rollback step failed.
bool RecoverUpdateJournal(const std::string& programFolder, const std::string& tempFolder);

// Waits until no process of this user (other than this one) runs the
// executable `programPath`; false when one still runs after `limit`.
bool WaitForProgramToEnd(const std::string& programPath, std::chrono::milliseconds limit);
