#include "updater/update_download.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/descriptor_copy.h"
#include "platform/html_text.h"
#include "platform/http_client.h"
#include "platform/part_files.h"
#include "platform/staging_files.h"
#include "updater/update_check.h"
#include "updater/update_crypto.h"
#include "updater/update_handoff.h"
#include "updater/update_lists.h"
#include "updater/update_names.h"

namespace {

UpdateDownloadOutcome Outcome(UpdateDownloadResult r, int index = -1, std::string error = {}) {
    return {r, index, std::move(error)};
}

bool IsCancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

bool FolderWritable(const std::string& folder) {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool SameNameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Where a file is written while it arrives: a hidden name in the temporary
// folder, whose part file (".<name>.download.part-xxxxxxxx") the HTTP client
// holds while it writes.
std::string StagingPathFor(const std::string& tempFolder, const std::string& name) {
    return tempFolder + "." + name + ".download";
}

// Why a file's answer was not the file.
std::string StatusReason(int status) {
    if (status == 404) return "the server does not have the file (HTTP 404)";
    return "the server answered with HTTP status " + std::to_string(status);
}

// Copies the verified updater from the temporary folder over the one in the
// program folder: written beside it under a held part-file name, checked
// against its checksum once more, given the old file's mode (0755 for a new
// one) and renamed into place. Empty on success, else the reason; the old
// updater is then untouched.
std::string PlaceUpdater(const std::string& from, const std::string& programFolder, const std::string& name,
                         const std::string& sha256) {
    const std::string target = programFolder + name;
    struct stat old {};
    const bool hadOld = ::lstat(target.c_str(), &old) == 0;
    if (hadOld && !S_ISREG(old.st_mode)) return "The program's " + name + " is not a plain file.";
    const mode_t mode = hadOld ? (old.st_mode & 07777) : 0755;

    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return "Cannot read " + from + ": " + std::strerror(errno) + ".";
    std::string part, why;
    const int out = CreatePartFile(target, &part, &why);
    if (out < 0) {
        ::close(in);
        return "Cannot store " + target + ": " + why + ".";
    }
    Sha256Stream sum;
    const bool ok = CopyDescriptor(in, out, [&sum](const char* data, std::size_t n) { sum.Update(data, n); });
    const int err = errno;
    ::close(in);
    std::string problem;
    if (!ok) problem = "Cannot store " + target + ": " + std::strerror(err) + ".";
    else if (sum.HexDigest() != sha256) problem = "The file " + name + " does not match its checksum.";
    else if (::fchmod(out, mode) != 0 || ::fsync(out) != 0 || ::rename(part.c_str(), target.c_str()) != 0)
        problem = "Cannot store " + target + ": " + std::strerror(errno) + ".";
    if (!problem.empty()) ::unlink(part.c_str());
    ::close(out);  // the part file's lock goes last
    return problem;
}

// A part file an update download leaves in the program folder: the
// updater's own ("<updater>.part-xxxxxxxx") or one of the hidden staging
// names (".<name>.download.part-xxxxxxxx").
bool IsUpdatePartFileName(const std::string& name, const std::string& updaterName) {
    if (!IsPartFileName(name)) return false;
    const std::string stem = name.substr(0, name.rfind(".part-"));
    if (stem.size() > 10 && stem.front() == '.' && stem.ends_with(".download")) return true;
    return !updaterName.empty() && SameNameNoCase(stem, updaterName);
}

}  // namespace

void RemoveAbandonedUpdateDownloads(const std::string& programFolder, const std::string& tempFolder,
                                    const std::string& programFileName) {
    // The temporary folder is the program's own: whatever part file nobody
    // holds there was left by a download that was killed.
    if (!tempFolder.empty()) RemoveAbandonedPartFiles(tempFolder);
    const std::string updaterName = UpdaterNameFor(programFileName);
    if (!programFolder.empty())
        RemoveAbandonedStagingFiles(programFolder, [&updaterName](const std::string& name) {
            return IsUpdatePartFileName(name, updaterName);
        });
}

std::string DownloadProgressText(const UpdateDownloadProgress& p) {
    char text[512];
    std::snprintf(text, sizeof text, "Downloading file %s %lld kb / %lld kb\nFile: %d of %d",
                  p.name.c_str(), static_cast<long long>(p.fileBytes / 1000),
                  static_cast<long long>(p.fileSize / 1000), p.fileNumber, p.fileCount);
    return text;
}

std::string DownloadStoppedText(const std::string& name, const std::string& reason) {
    return "The download of " + name + " stopped: " + reason + ".";
}

std::string DownloadFailedText(const std::string& updateName, const std::string& url,
                               const std::string& downloadPageUrl, const std::string& reason) {
    return "Update name: " + DecodeHtmlText(updateName) + "\n\nCannot open file from remote location: \n" + url +
           "\n\nIf this problem persists, please download the latest version of Halvergent from " +
           downloadPageUrl + (reason.empty() ? std::string() : "\n\n" + reason);
}

UpdateDownloadOutcome DownloadUpdateFiles(
    const UpdateDownloadPlan& plan, const std::atomic<bool>* cancel,
    const std::function<void(const UpdateDownloadProgress&)>& onProgress) {
    if (!FolderWritable(plan.programFolder))
        return Outcome(UpdateDownloadResult::NotAllowed, -1,
                       "Quorvane cannot update itself in " + plan.programFolder +
                           ": the folder is not writable.");
    if (std::string problem = UpdateFilesProblem(plan.files); !problem.empty())
        return Outcome(UpdateDownloadResult::NotAllowed, -1, problem);

    // What a killed download left goes first; an earlier complete download
    // stops counting as one until this one is complete.
    RemoveAbandonedUpdateDownloads(plan.programFolder, plan.tempFolder, plan.programFileName);
    ForgetDownloadedUpdate(plan.tempFolder);

    UpdateListWriter lists;
    if (!lists.Open(plan.tempFolder))
        return Outcome(UpdateDownloadResult::NotAllowed, -1, lists.Error());

    const std::string updaterName = UpdaterNameFor(plan.programFileName);
    UpdateDownloadProgress progress;
    progress.fileCount = static_cast<int>(plan.files.size());
    for (const UpdateFile& f : plan.files) progress.totalBytes += std::max<std::int64_t>(f.size, 0);

    // Every file, the updater included, first goes to the temporary folder:
    // nothing in the program folder changes before all of them are verified.
    ManifestEntries manifest;
    int updaterIndex = -1;
    std::string updaterFile;  // its name as the feed spells it
    // The updater's copy in the temporary folder goes however this ends.
    struct Removed {
        std::string path;
        ~Removed() {
            if (!path.empty()) ::unlink(path.c_str());
        }
    } updaterCopy;
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        const UpdateFile& file = plan.files[i];
        const int index = static_cast<int>(i);
        const std::string name = BareNameFromUrl(file.url);
        const bool isUpdater = !updaterName.empty() && SameNameNoCase(name, updaterName);
        const std::string target = plan.tempFolder + name;
        const std::string staging = StagingPathFor(plan.tempFolder, name);
        if (isUpdater) {
            updaterIndex = index;
            updaterFile = name;
        } else {
            if (!lists.AddFile(name)) return Outcome(UpdateDownloadResult::Failed, index, lists.Error());
            manifest.push_back({name, file.sha256, file.executable});
        }

        progress.fileNumber = index + 1;
        progress.name = name;
        progress.fileBytes = 0;
        progress.fileSize = file.size;
        const std::int64_t doneBefore = progress.bytesDone;
        if (onProgress) onProgress(progress);

        HttpRequest request;
        request.url = file.url;
        request.headers = {"Accept: */*"};
        request.userAgent = "VU999";
        request.followRedirects = false;
        request.connectTimeoutMs = plan.connectTimeoutMs;
        request.totalTimeoutMs = plan.fileTimeoutMs;
        request.lowSpeedBytes = plan.lowSpeedBytes;
        request.lowSpeedSeconds = plan.lowSpeedSeconds;
        request.maxBodyBytes = file.size > 0 ? static_cast<std::uint64_t>(file.size)
                                             : kUnannouncedFileMaxBytes;
        request.saveToFile = staging;
        request.cancel = cancel;
        // The checksum is taken from the bytes as they are written, so the
        // file is not read a second time.
        Sha256Stream sum;
        request.onBodyData = [&sum](const char* data, std::size_t size) { sum.Update(data, size); };
        request.onProgress = [&](std::uint64_t received, std::uint64_t) {
            progress.fileBytes = static_cast<std::int64_t>(received);
            progress.bytesDone = doneBefore + progress.fileBytes;
            if (onProgress) onProgress(progress);
        };
        if (IsCancelled(cancel)) return Outcome(UpdateDownloadResult::Cancelled, index);
        const HttpResponse response = HttpFetch(request);
        if (IsCancelled(cancel) || response.failure == HttpFailure::Cancelled) {
            ::unlink(staging.c_str());
            return Outcome(UpdateDownloadResult::Cancelled, index);
        }
        if (!response.ok || response.status != 200) {
            ::unlink(staging.c_str());
            return Outcome(UpdateDownloadResult::Failed, index,
                           response.ok ? StatusReason(response.status) : response.error);
        }
        if (sum.HexDigest() != file.sha256) {
            ::unlink(staging.c_str());
            return Outcome(UpdateDownloadResult::Rejected, index,
                           "The file " + name + " does not match its checksum.");
        }
        ::chmod(staging.c_str(), 0600);
        if (::rename(staging.c_str(), target.c_str()) != 0) {
            const int err = errno;
            ::unlink(staging.c_str());
            return Outcome(UpdateDownloadResult::Failed, index,
                           "Cannot store " + target + ": " + std::strerror(err));
        }
        if (isUpdater) updaterCopy.path = target;
    }

    // Every file is verified: now the updater takes its place.
    if (updaterIndex >= 0) {
        const std::string problem =
            PlaceUpdater(updaterCopy.path, plan.programFolder, updaterFile, plan.files[updaterIndex].sha256);
        if (!problem.empty()) return Outcome(UpdateDownloadResult::Failed, updaterIndex, problem);
    }

    // Complete: the last lines, "version.info" and the manifest.
    if (!lists.AddFile(kUpdateVersionFile))
        return Outcome(UpdateDownloadResult::Failed, -1, lists.Error());
    lists.Close();
    const std::string versionPath = plan.tempFolder + kUpdateVersionFile;
    if (!WriteNewFile(versionPath, plan.version))
        return Outcome(UpdateDownloadResult::Failed, -1, "Cannot write " + versionPath);
    manifest.push_back({kUpdateVersionFile, Sha256OfBytes(plan.version), false});
    if (!WriteUpdateManifest(plan.tempFolder + kUpdateManifestFile, manifest))
        return Outcome(UpdateDownloadResult::Failed, -1, "Cannot write the update manifest");
    // What the install offer at a later start shows and records.
    UpdateInfo info = plan.info;
    info.version = plan.version;
    if (!RememberDownloadedUpdate(plan.tempFolder, info))
        return Outcome(UpdateDownloadResult::Failed, -1, "Cannot write " + plan.tempFolder + kUpdatePendingFile);
    return Outcome(UpdateDownloadResult::Complete);
}
