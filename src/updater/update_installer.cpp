/*
 * Installs a downloaded update into the program folder in steps that can be undone after a crash.
 * InstallUpdate first settles any journal left by an earlier run, waits for running copies of the
 * program to end, and rechecks the download. It then replaces each manifest file in order: a
 * journal line, a synced copy beside the target, a hard-link backup of the old file, and a rename
 * over the target. A COMMIT line marks success. RecoverUpdateJournal later deletes the backups of
 * a committed journal, or rolls an uncommitted one back in reverse order.
 */
#include "updater/update_installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/descriptor_copy.h"
#include "platform/installed_version.h"
#include "platform/process_list.h"
#include "updater/update_crypto.h"
#include "updater/update_download.h"
#include "updater/update_feed.h"
#include "updater/update_lists.h"
#include "updater/update_names.h"

namespace {

// Backups sit beside their targets as name.qvbackup, and new copies as hidden .name.qvnew, all in
// the program folder, so the renames between them stay within one file system.
constexpr const char* kBackupSuffix = ".qvbackup";
constexpr const char* kNewSuffix = ".qvnew";

// One journal line: hadOld is true for "B" (an old file was backed up) and false for "N" (the file
// is new).
struct JournalEntry {
    bool hadOld = false;
    std::string name;
};

bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool AppendJournal(const std::string& path, const std::string& line) {
    // O_NOFOLLOW refuses a journal that is a symbolic link; each line is synced before the step it
    // names is taken.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    const std::string text = line + "\n";
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                    ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Copies `from` into a new file `to` (created exclusively, never through a
// link) with `mode`, synced.
bool CopyToNewFile(const std::string& from, const std::string& to, mode_t mode) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0) return false;
    ::unlink(to.c_str());
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = CopyDescriptor(in, out);
    ok = ok && ::fchmod(out, mode) == 0 && ::fsync(out) == 0;
    ::close(in);
    ::close(out);
    if (!ok) ::unlink(to.c_str());
    return ok;
}

std::vector<JournalEntry> ReadJournal(const std::string& path, bool& committed) {
    std::vector<JournalEntry> entries;
    committed = false;
    std::string text;
    if (!ReadWholeFile(path, text, 1u << 20)) return entries;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line == "COMMIT") {
            committed = true;
            continue;
        }
        // Malformed lines are skipped; a COMMIT line anywhere in the file marks the whole journal
        // committed.
        if (line.size() < 3 || (line[0] != 'B' && line[0] != 'N') || line[1] != ' ') continue;
        const std::string name = line.substr(2);
        if (name == kUpdateVersionFile || UpdateNameProblem(name).empty())
            entries.push_back({line[0] == 'B', name});
    }
    return entries;
}

bool RollBack(const std::string& programFolder, const std::vector<JournalEntry>& entries) {
    bool ok = true;
    // Undoes the steps in reverse journal order. For each name, the half-made new copy is removed.
    // A file that existed gets its backup renamed back, and a file that did not exist is removed.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const std::string target = programFolder + it->name;
        const std::string backup = target + kBackupSuffix;
        ::unlink((programFolder + "." + it->name + kNewSuffix).c_str());
        if (it->hadOld) {
            struct stat st {};
            // A missing backup means the old file was never replaced and is still in place, so
            // this does not count as a failure.
            if (::lstat(backup.c_str(), &st) == 0 && ::rename(backup.c_str(), target.c_str()) != 0)
                ok = false;
        } else {
            ::unlink(target.c_str());
        }
    }
    SyncFolder(programFolder);
    return ok;
}

void RemoveBackups(const std::string& programFolder, const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& e : entries)
        if (e.hadOld) ::unlink((programFolder + e.name + kBackupSuffix).c_str());
}

}  // namespace

bool WaitForProgramToEnd(const std::string& programPath, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    const pid_t self = ::getpid();
    // Takes the last path component; a path without a slash is used whole, since npos plus one is
    // 0.
    const std::string name = programPath.substr(programPath.rfind('/') + 1);
    for (;;) {
        bool running = false;
        for (const ProcessEntry& p : ListUserProcesses()) {
            if (p.pid == self || p.exeName != name) continue;
            // Only copies of this installation hold its files.
            char target[4096];
            const std::string link = "/proc/" + std::to_string(p.pid) + "/exe";
            const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
            if (n <= 0) continue;
            std::string exe(target, static_cast<std::size_t>(n));
            const std::string deleted = " (deleted)";
            // The exe link of a process whose file was replaced or deleted ends in " (deleted)";
            // stripping it still matches a copy started from the old file.
            if (exe.size() > deleted.size() && exe.ends_with(deleted)) exe.resize(exe.size() - deleted.size());
            if (exe == programPath) running = true;
        }
        if (!running) return true;
        // The process list is scanned before the time check, so even a zero limit scans once;
        // after that, scans repeat every 100 ms.
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::string VerifyDownloadedUpdate(const std::string& programFolder, const std::string& tempFolder) {
    std::vector<std::string> full, names;
    // The two lists must agree entry for entry: one holds full paths, the other bare names, and
    // each full path must be tempFolder plus its name.
    if (!ReadUpdateList(tempFolder + kUpdateListFile, full) ||
        !ReadUpdateList(tempFolder + kUpdateListCopyFile, names))
        return "The update lists cannot be read.";
    if (names.empty() || full.size() != names.size()) return "The update lists do not agree.";
    // With the version file last, InstallUpdate puts it in place only after every other file.
    if (names.back() != kUpdateVersionFile) return "The update lists do not end with version.info.";
    for (std::size_t i = 0; i < names.size(); ++i)
        if (full[i] != tempFolder + names[i]) return "The update lists do not agree.";
    std::vector<std::string> files(names.begin(), names.end() - 1);
    if (std::string problem = UpdateNamesProblem(files); !problem.empty())
        return "The update holds " + problem + ".";

    ManifestEntries manifest;
    if (!ReadUpdateManifest(tempFolder + kUpdateManifestFile, manifest))
        return "The update manifest cannot be read.";
    if (manifest.size() != names.size()) return "The update manifest does not match the lists.";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (manifest[i].name != names[i]) return "The update manifest does not match the lists.";
        const std::string path = tempFolder + names[i];
        struct stat st {};
        // lstat, so a symbolic link in the download counts as missing and is not followed.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return "The update file " + names[i] + " is missing.";
        if (Sha256OfFile(path) != manifest[i].sha256)
            return "The update file " + names[i] + " does not match its checksum.";
    }

    std::string newVersion;
    if (!ReadWholeFile(tempFolder + kUpdateVersionFile, newVersion, 4096))
        return "The new version cannot be read.";
    newVersion = newVersion.substr(0, newVersion.find_first_of("\r\n"));
    const std::string installed = GetInstalledVersionFrom(programFolder);
    if (!VersionIsOlder(installed, newVersion))
        return "The update (" + newVersion + ") is not newer than the installed version (" +
               installed + ").";
    return {};
}

bool RecoverUpdateJournal(const std::string& programFolder, const std::string& tempFolder) {
    const std::string journal = tempFolder + kUpdateJournalFile;
    struct stat st {};
    if (::lstat(journal.c_str(), &st) != 0) return true;
    bool committed = false;
    const std::vector<JournalEntry> entries = ReadJournal(journal, committed);
    bool ok = true;
    // A committed install only needs its backups deleted; otherwise the interrupted install is
    // undone.
    if (committed) RemoveBackups(programFolder, entries);
    else ok = RollBack(programFolder, entries);
    // The journal is kept when a rollback step fails, so the next run tries again.
    if (ok) ::unlink(journal.c_str());
    return ok;
}

UpdateInstallResult InstallUpdate(const UpdateInstallSettings& s) {
    UpdateInstallResult result;
    if (!RecoverUpdateJournal(s.programFolder, s.tempFolder)) {
        result.error = "An earlier update could not be rolled back.";
        return result;
    }
    if (!WaitForProgramToEnd(s.programFolder + s.programFileName, s.waitLimit)) {
        result.error = "Another copy of " + s.programFileName +
                       " is still running. Close every copy of it, then choose Check for Updates again.";
        return result;
    }
    if (std::string problem = VerifyDownloadedUpdate(s.programFolder, s.tempFolder); !problem.empty()) {
        result.error = problem;
        return result;
    }
    ManifestEntries files;  // checked above: the lists' names, in their order
    ReadUpdateManifest(s.tempFolder + kUpdateManifestFile, files);

    const std::string journal = s.tempFolder + kUpdateJournalFile;
    std::vector<JournalEntry> done;
    // Rolls back exactly the entries journalled so far, deletes the journal, and returns the
    // result with the error added.
    auto fail = [&](const std::string& why) {
        RollBack(s.programFolder, done);
        ::unlink(journal.c_str());
        result.error = why + " Nothing was installed.";
        return result;
    };
    for (const ManifestEntry& file : files) {
        const std::string& name = file.name;
        const std::string target = s.programFolder + name;
        const std::string backup = target + kBackupSuffix;
        const std::string fresh = s.programFolder + "." + name + kNewSuffix;
        struct stat old {};
        // lstat, so a symbolic link at the target is not followed and is refused below as not a
        // plain file.
        const bool hadOld = ::lstat(target.c_str(), &old) == 0;
        if (hadOld && !S_ISREG(old.st_mode)) return fail("The program's " + name + " is not a plain file.");
        mode_t mode = hadOld ? (old.st_mode & 0777) : 0644;
        // Adds execute bits wherever read bits are set: 0644 becomes 0755 and 0640 becomes 0750. A
        // new file starts from 0644.
        if (file.executable) mode |= (mode & 0444) >> 2;  // execute wherever it may be read
        // The journal names the file before anything of it exists, so that a
        // rollback after a kill also removes a half-made copy.
        if (!AppendJournal(journal, std::string(hadOld ? "B " : "N ") + name))
            return fail("Cannot write the update journal.");
        // Recorded before the copy, so a failure at any later step also rolls this file back.
        done.push_back({hadOld, name});
        if (!CopyToNewFile(s.tempFolder + name, fresh, mode))
            return fail("Cannot write " + fresh + ": " + std::strerror(errno) + ".");
        if (hadOld) {
            ::unlink(backup.c_str());
            // The hard link keeps the old file under the backup name while the target still names
            // it, so the target is never missing; the rename below then swaps in the new file in
            // one step.
            if (::link(target.c_str(), backup.c_str()) != 0)
                return fail("Cannot keep a backup of " + target + ": " + std::strerror(errno) + ".");
        }
        if (::rename(fresh.c_str(), target.c_str()) != 0)
            return fail("Cannot replace " + target + ": " + std::strerror(errno) + ".");
    }
    // Makes every rename durable before the journal records COMMIT.
    SyncFolder(s.programFolder);
    AppendJournal(journal, "COMMIT");
    // Backups are removed only after COMMIT, so a crash before that point can still restore them.
    RemoveBackups(s.programFolder, done);
    ::unlink(journal.c_str());

    // The version file is in the manifest, so it is deleted from the temporary folder along with
    // the other installed files.
    for (const ManifestEntry& file : files) ::unlink((s.tempFolder + file.name).c_str());
    for (const char* f : {kUpdateListFile, kUpdateListCopyFile, kUpdateManifestFile, kUpdatePendingFile})
        ::unlink((s.tempFolder + f).c_str());
    RemoveAbandonedUpdateDownloads(s.programFolder, s.tempFolder, s.programFileName);
    result.installed = true;
    return result;
}
