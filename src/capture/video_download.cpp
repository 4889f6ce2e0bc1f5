#include "capture/video_download.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "capture/capture_text.h"
#include "capture/download_handoff.h"
#include "capture/downloader_exit.h"
#include "capture/page_info.h"
#include "capture/video_finder.h"
#include "explorer/shell_file_rules.h"
#include "platform/http_client.h"
#include "platform/part_files.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace {

constexpr std::uint64_t kMaxVideoBytes = 256ull << 30;
constexpr std::uint64_t kMaxPageBytes = 8u << 20;
constexpr long kMaxVideoTimeMs = 12L * 3600 * 1000;
constexpr const char* kUserAgent = "Mozilla/5.0 (X11; Linux x86_64) Tarskdownloader/1.0";

VideoDownloadResult Fail(int code, std::string message) { return {code, std::move(message), {}}; }

int ExitFor(const HttpResponse& r) {
    if (r.failure == HttpFailure::Cancelled) return kDownloadCancelled;
    if (r.failure == HttpFailure::File) return kDownloadFileError;
    return kDownloadNetworkFailure;
}

std::string Describe(const std::string& url, const HttpResponse& r) {
    if (!r.ok) return url + ": " + r.error;
    return url + ": the server answered " + std::to_string(r.status);
}

HttpRequest Request(const VideoDownloadJob& job, const std::string& url) {
    HttpRequest request;
    request.url = url;
    request.followRedirects = true;
    request.userAgent = kUserAgent;
    request.cancel = job.cancel;
    request.connectTimeoutMs = 15000;
    request.totalTimeoutMs = 30000;
    request.maxBodyBytes = kMaxPageBytes;
    request.lowSpeedSeconds = job.stallSeconds;
    return request;
}

// The first `count` bytes of a file, or fewer when it is shorter.
std::string ReadFileHead(const std::string& path, std::size_t count) {
    std::string head(count, '\0');
    FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f) return {};
    head.resize(std::fread(head.data(), 1, count, f));
    std::fclose(f);
    return head;
}

std::string PathExtension(const std::string& url) {
    return GetFileExtension(url.substr(0, url.find_first_of("?#")));
}

// Moves a finished file into the folder: to `preferred` when no file has
// that name, else to the next name no file has. Never replaces a file; the
// caller removes `from` when this fails.
VideoDownloadResult Place(const std::string& from, const VideoDownloadJob& job, const std::string& ext,
                          std::string preferred) {
    std::string target = preferred.empty() ? UniqueFilePath(job.folder, job.stem, ext) : std::move(preferred);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const RenameOutcome r = MoveNoReplace(from, target);
        if (r.result == RenameResult::Done) return {kDownloadOk, {}, target};
        if (r.result != RenameResult::TargetExists)
            return Fail(kDownloadFileError, "cannot store " + target + ": " + ErrnoText(r.error));
        target = UniqueFilePath(job.folder, job.stem, ext);
    }
    return Fail(kDownloadFileError, "no free file name in " + job.folder);
}

// Downloads a media address. The body goes to a staging file that the HTTP
// client creates under a name of its own beside the target; once complete
// and on disk it is moved to the first free name.
VideoDownloadResult DownloadFile(const VideoDownloadJob& job, const std::string& url, std::string contentType) {
    std::string ext = ExtensionForContentType(contentType);
    if (ext.empty() && IsMediaExtension(PathExtension(url))) ext = LowerAscii(PathExtension(url));
    if (ext.empty()) ext = ".mp4";
    // The name the file will have unless another file takes it meanwhile;
    // progress names it.
    const std::string target = UniqueFilePath(job.folder, job.stem, ext);
    HttpRequest request = Request(job, url);
    request.saveToFile = target;
    request.maxBodyBytes = kMaxVideoBytes;
    request.totalTimeoutMs = kMaxVideoTimeMs;
    std::optional<VideoDownloadResult> placed;
    request.placeFile = [&](const std::string& part, std::uint64_t size) {
        if (size == 0) placed = Fail(kDownloadNetworkFailure, url + ": the server sent no data");
        else if (IsTextDocumentStart(ReadFileHead(part, 64)))
            placed = Fail(kDownloadNoVideo, url + ": not a video (a page or a playlist)");
        else placed = Place(part, job, ext, target);
        return placed->exitCode == kDownloadOk ? std::string() : placed->message;
    };
    if (job.onProgress)
        request.onProgress = [&](std::uint64_t got, std::uint64_t total) { job.onProgress(target, got, total); };
    const HttpResponse r = HttpFetch(request);
    if (placed) return *placed;
    return Fail(r.ok ? kDownloadNetworkFailure : ExitFor(r), Describe(url, r));
}

std::string EscapeTemplate(const std::string& path) { return ReplaceAll(path, "%", "%%"); }

// The largest finished file yt-dlp left in its folder.
std::string LargestFile(const std::string& folder) {
    std::string best;
    std::uintmax_t bestSize = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string name = entry.path().filename().string();
        const std::string ext = GetFileExtension(name);
        if (ext == ".part" || ext == ".ytdl" || ext == ".temp") continue;
        if (best.empty() || entry.file_size(ec) > bestSize) {
            best = entry.path().string();
            bestSize = entry.file_size(ec);
        }
    }
    return best;
}

VideoDownloadResult RunYtDlp(const VideoDownloadJob& job, const std::string& tool) {
    std::string work;
    const int held = CreateWorkFolder(job.folder, &work);
    if (held < 0) return Fail(kDownloadFileError, "cannot write in " + job.folder + ": " + ErrnoText(errno));
    struct Cleanup {
        std::string dir;
        int fd;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
            ::close(fd);
        }
    } cleanup{work, held};

    // The output name is ours alone; the page's title never reaches yt-dlp.
    // The file lands as MP4 (formats that fit it first, merged or remuxed
    // into it otherwise), a type the program lists and describes.
    const std::vector<std::string> args = {"--no-playlist", "--newline", "-S", "ext:mp4:m4a",
                                           "--merge-output-format", "mp4", "--remux-video", "mp4",
                                           "-o", EscapeTemplate(work) + "/video.%(ext)s", "--", job.url};
    SpawnOptions options;
    options.stdoutTo = OutputTo::Null;
    options.endWithParent = true;  // killed with us, it writes nothing more
    ChildProcess child = SpawnProcess(tool, args, options);
    if (!child.Started()) return Fail(kDownloadNoVideo, "cannot start " + tool + ": " + child.SpawnErrorText());
    while (!child.Wait(std::chrono::milliseconds(100))) {
        if (job.cancel && job.cancel->load()) {
            child.Signal(SIGTERM);
            if (!child.Wait(std::chrono::seconds(5))) {
                child.Signal(SIGKILL);
                child.Wait();
            }
            return Fail(kDownloadCancelled, "cancelled");
        }
    }
    if (child.ExitCode() != 0) return Fail(kDownloadNoVideo, "no video found on " + job.url + " (yt-dlp failed)");
    const std::string file = LargestFile(work);
    if (file.empty()) return Fail(kDownloadNoVideo, "no video found on " + job.url);
    // yt-dlp dates the file as the server does; a download is dated when it
    // was downloaded, as a file fetched here directly is.
    ::utimensat(AT_FDCWD, file.c_str(), nullptr, 0);
    std::string ext = GetFileExtension(file);
    if (ext.empty()) ext = ".mp4";
    return Place(file, job, ext, {});
}

}  // namespace

VideoDownloadResult DownloadVideo(const VideoDownloadJob& job) {
    // What killed downloads left in this folder, and nobody holds any more.
    RemoveAbandonedPartFiles(job.folder);
    // What the address is: a media file, or a page.
    HttpRequest head = Request(job, job.url);
    head.method = "HEAD";
    const HttpResponse probe = HttpFetch(head);
    if (probe.failure == HttpFailure::Cancelled) return Fail(kDownloadCancelled, "cancelled");
    if (probe.ok && (probe.status == 404 || probe.status == 410))
        return Fail(kDownloadNetworkFailure, Describe(job.url, probe));
    if (probe.ok && probe.status == 200 && IsMediaContentType(probe.header("Content-Type")))
        return DownloadFile(job, job.url, probe.header("Content-Type"));

    const HttpResponse page = HttpFetch(Request(job, job.url));
    if (!page.ok || page.status != 200) return Fail(page.ok ? kDownloadNetworkFailure : ExitFor(page), Describe(job.url, page));
    if (IsMediaContentType(page.header("Content-Type")))
        return DownloadFile(job, job.url, page.header("Content-Type"));

    const std::string base = page.finalUrl.empty() ? job.url : page.finalUrl;
    VideoDownloadResult last = Fail(kDownloadNoVideo, "no video found on " + job.url);
    const std::vector<std::string> candidates = FindVideoAddresses(Utf8Lenient(page.body), base);
    // Each address that does not answer costs up to the connect time-out.
    const std::size_t tried = std::min(candidates.size(), kMaxVideoAddressesTried);
    for (std::size_t i = 0; i < tried; ++i) {
        last = DownloadFile(job, candidates[i], {});
        if (last.exitCode == kDownloadOk || last.exitCode == kDownloadCancelled || last.exitCode == kDownloadFileError)
            return last;
    }
    if (tried < candidates.size())
        last.message += " (the page names " + std::to_string(candidates.size()) + " video addresses; only the first " +
                        std::to_string(tried) + " were tried)";
    if (last.exitCode != kDownloadNoVideo) return last;
    if (const std::string tool = FindSystemTool("yt-dlp"); !tool.empty()) return RunYtDlp(job, tool);
    return last;
}
