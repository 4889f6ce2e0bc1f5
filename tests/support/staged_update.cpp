/*
 * Test helpers that stage an update folder the way a finished download leaves it, kill running
 * copies of one exact executable, and write a large but small-on-disk PNG. StageDownloadedUpdate
 * writes each file, adds it to the update lists and records its SHA-256 in the manifest, then does
 * the same for the version file and writes the manifest last. Every write is checked, and the
 * first failure returns false at once, which can leave a partly staged folder behind.
 */
#include "support/staged_update.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/process_list.h"
#include "support/picture_bytes.h"
#include "updater/update_crypto.h"
#include "updater/update_lists.h"
#include "updater/update_names.h"

namespace testsupport {

bool StageDownloadedUpdate(const std::string& tempFolder,
                           const std::vector<std::pair<std::string, std::string>>& files,
                           const std::string& version, const std::set<std::string>& executables) {
    UpdateListWriter lists;
    if (!lists.Open(tempFolder)) return false;
    ManifestEntries manifest;
    for (const auto& [name, content] : files) {
        if (!WriteNewFile(tempFolder + name, content) || !lists.AddFile(name)) return false;
        // The manifest takes the hash of the exact bytes written, and marks an entry executable
        // only when its name appears in `executables`.
        manifest.push_back({name, Sha256OfBytes(content), executables.count(name) > 0});
    }
    // The version file is added to the lists before they are closed, although its content is
    // written only afterwards.
    if (!lists.AddFile(kUpdateVersionFile)) return false;
    lists.Close();
    if (!WriteNewFile(tempFolder + kUpdateVersionFile, version)) return false;
    manifest.push_back({kUpdateVersionFile, Sha256OfBytes(version), false});
    return WriteUpdateManifest(tempFolder + kUpdateManifestFile, manifest);
}

void KillCopiesOf(const std::string& path) {
    // rfind returns npos when there is no '/', and npos + 1 wraps to 0, so a bare name is used
    // whole.
    const std::string name = path.substr(path.rfind('/') + 1);
    for (const ProcessEntry& p : ListUserProcesses()) {
        if (p.exeName != name) continue;
        char target[4096];
        const std::string link = "/proc/" + std::to_string(p.pid) + "/exe";
        // readlink does not add a NUL, so only the returned length n is compared. When n <= 0 (the
        // process has gone or its link cannot be read), that process is skipped.
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        // The name filter alone would also hit a same-named program in another folder; only the
        // resolved exe path picks this copy.
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == path) ::kill(p.pid, SIGKILL);
    }
}

bool WriteLargePng(const std::string& path, unsigned width, unsigned height) {
    const std::string png = SolidPng(width, height, 0x808080);
    std::FILE* f = png.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Both results are needed: fwrite can report success while fclose fails to flush the buffered
    // bytes.
    return std::fclose(f) == 0 && ok;
}

}  // namespace testsupport
