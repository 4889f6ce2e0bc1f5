/*
 * Writes and reads the small line-per-field files that pass state between the program and the
 * updater in the temporary folder: the hand-off, the outcome and the record of a finished
 * download. FinishUpdate is the updater's last step. It reads the hand-off and appends the history
 * line only after a successful install. It then deletes the hand-off and leaves the outcome, which
 * TakeUpdateOutcome reads once and deletes.
 */
#include "updater/update_handoff.h"

#include <unistd.h>

#include <vector>

#include "updater/update_history_log.h"
#include "updater/update_lists.h"
#include "updater/update_names.h"

namespace {

constexpr std::size_t kMaxBytes = 64 * 1024;

// Each field must stay one line, or a newline inside a name would shift every later field by one
// on reading.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// A final newline ends the last line instead of starting an empty one: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool WriteUpdateHandOff(const std::string& tempFolder, const UpdateHandOff& h) {
    return WriteNewFile(tempFolder + kUpdateHandOffFile,
                        OneLine(h.programFileName) + "\n" + OneLine(h.name) + "\n" + OneLine(h.description) +
                            "\n" + OneLine(h.installedOn) + "\n" + OneLine(h.status) + "\n");
}

bool ReadUpdateHandOff(const std::string& tempFolder, UpdateHandOff& h) {
    std::string text;
    if (!ReadWholeFile(tempFolder + kUpdateHandOffFile, text, kMaxBytes)) return false;
    std::vector<std::string> lines = Lines(text);
    // Fewer than five lines is rejected; lines after the fifth are ignored.
    if (lines.size() < 5) return false;
    h = {lines[0], lines[1], lines[2], lines[3], lines[4]};
    return true;
}

bool WriteUpdateOutcome(const std::string& tempFolder, const UpdateOutcome& outcome) {
    return WriteNewFile(tempFolder + kUpdateOutcomeFile,
                        std::string(outcome.installed ? "installed" : "not installed") + "\n" + outcome.message);
}

bool TakeUpdateOutcome(const std::string& tempFolder, UpdateOutcome& outcome) {
    const std::string path = tempFolder + kUpdateOutcomeFile;
    std::string text;
    // Once read, the file is deleted, so a second start of the program finds no outcome and says
    // nothing again.
    if (!ReadWholeFile(path, text, kMaxBytes)) return false;
    ::unlink(path.c_str());
    const std::size_t nl = text.find('\n');
    // Any first line other than exactly "installed", including "not installed", reads as not
    // installed; text with no newline gives an empty message.
    outcome.installed = text.substr(0, nl) == "installed";
    outcome.message = nl == std::string::npos ? std::string() : text.substr(nl + 1);
    return true;
}

UpdateOutcome FinishUpdate(const std::string& tempFolder, const UpdateInstallResult& result, std::time_t now,
                           const std::string& historyPath) {
    UpdateOutcome outcome;
    outcome.installed = result.installed;
    UpdateHandOff h;
    // Read before the branch, and the hand-off is deleted below whether or not the install
    // succeeded.
    const bool haveHandOff = ReadUpdateHandOff(tempFolder, h);
    if (!result.installed) {
        outcome.message = result.error;
    } else if (haveHandOff) {
        CUpdateHistoryLog log = historyPath.empty() ? CUpdateHistoryLog() : CUpdateHistoryLog(historyPath);
        // The date is appended directly to the installedOn text, as in "Installed on:" followed by
        // FormatInstallDate(now).
        if (!log.AppendEntry(h.name, h.description, h.installedOn + FormatInstallDate(now), h.status))
            outcome.message = "The update was installed, but it could not be added to the update history: " +
                              log.Error();
    }
    ::unlink((tempFolder + kUpdateHandOffFile).c_str());
    WriteUpdateOutcome(tempFolder, outcome);
    return outcome;
}

std::string UpdateOutcomeText(const UpdateOutcome& outcome) {
    // A successful install with no history problem has an empty message, so nothing is shown.
    if (outcome.installed) return outcome.message;
    return "The update was not installed.\n\n" + outcome.message;
}

bool RememberDownloadedUpdate(const std::string& tempFolder, const UpdateInfo& info) {
    return WriteNewFile(tempFolder + kUpdatePendingFile,
                        OneLine(info.version) + "\n" + OneLine(info.name) + "\n" + OneLine(info.desc) + "\n" +
                            OneLine(info.extraDesc) + "\n" + OneLine(info.critical) + "\n" + OneLine(info.date) +
                            "\n");
}

void ForgetDownloadedUpdate(const std::string& tempFolder) { ::unlink((tempFolder + kUpdatePendingFile).c_str()); }

bool FindDownloadedUpdate(const std::string& programFolder, const std::string& tempFolder, UpdateInfo& info) {
    std::string text;
    if (!ReadWholeFile(tempFolder + kUpdatePendingFile, text, kMaxBytes)) return false;
    const std::vector<std::string> lines = Lines(text);
    if (lines.size() < 6) return false;
    std::string version;
    // The version file must equal the remembered version byte for byte, so a download replaced by
    // another release is not offered under the old details.
    if (!ReadWholeFile(tempFolder + kUpdateVersionFile, version, 4096) || version != lines[0]) return false;
    if (!VerifyDownloadedUpdate(programFolder, tempFolder).empty()) return false;
    info = {};
    info.version = lines[0];
    info.name = lines[1];
    info.desc = lines[2];
    info.extraDesc = lines[3];
    info.critical = lines[4];
    info.date = lines[5];
    return true;
}
