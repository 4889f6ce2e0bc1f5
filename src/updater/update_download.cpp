#include "updater/update_download.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

#include "platform/http_client.h"
#include "updater/update_check.h"
#include "updater/update_crypto.h"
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

}  // namespace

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
    return "Update name: " + updateName + "\n\nCannot open file from remote location: \n" + url +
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

    UpdateListWriter lists;
    if (!lists.Open(plan.tempFolder))
        return Outcome(UpdateDownloadResult::NotAllowed, -1, lists.Error());

    const std::string updaterName = UpdaterNameFor(plan.programFileName);
    UpdateDownloadProgress progress;
    progress.fileCount = static_cast<int>(plan.files.size());
    for (const UpdateFile& f : plan.files) progress.totalBytes += std::max<std::int64_t>(f.size, 0);

    ManifestEntries manifest;
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        const UpdateFile& file = plan.files[i];
        const int index = static_cast<int>(i);
        const std::string name = BareNameFromUrl(file.url);
        const bool isUpdater = !updaterName.empty() && name.size() == updaterName.size() &&
                               std::equal(name.begin(), name.end(), updaterName.begin(),
                                          [](char a, char b) {
                                              return std::tolower(static_cast<unsigned char>(a)) ==
                                                     std::tolower(static_cast<unsigned char>(b));
                                          });
        const std::string folder = isUpdater ? plan.programFolder : plan.tempFolder;
        const std::string target = folder + name;
        // Staged beside the target, so the final rename stays in one file system.
        const std::string staging = folder + "." + name + ".download";
        if (!isUpdater) {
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
                           response.ok ? "status " + std::to_string(response.status)
                                       : response.error);
        }
        if (sum.HexDigest() != file.sha256) {
            ::unlink(staging.c_str());
            return Outcome(UpdateDownloadResult::Rejected, index,
                           "The file " + name + " does not match its checksum.");
        }
        ::chmod(staging.c_str(), isUpdater ? 0700 : 0600);
        if (::rename(staging.c_str(), target.c_str()) != 0) {
            const int err = errno;
            ::unlink(staging.c_str());
            return Outcome(UpdateDownloadResult::Failed, index,
                           "Cannot store " + target + ": " + std::to_string(err));
        }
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
    return Outcome(UpdateDownloadResult::Complete);
}
