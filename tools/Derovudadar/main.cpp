// Derovudadar "<application title>" "<video path>"
//
// Writes <stem>_s.bmp (three frames side by side) and <stem>_s.nfo (the media
// information on line 1, the three frames' time stamps on lines 2 to 4) into
// the thumbnail folder of the application's data folder, under a stem cut to
// fit a file name. When that folder cannot take them (read-only, full), they
// go to the folder named by $DEROVUDADAR_SPARE_FOLDER, when set. Exit status:
// 0 done, 1 bad command line, 3 not a video it can read, 4 cannot write,
// 5 out of time, 6 stored in the spare folder. Never 2: the caller takes 2
// for "program not found".
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "explorer/thumbnail_names.h"
#include "info_line.h"
#include "media_reader.h"
#include "strip_writer.h"

namespace {

enum Exit {
    kDone = 0,
    kUsage = 1,
    kUnreadable = 3,
    kUnwritable = kThumbnailUnwritable,
    kTimeUp = 5,
    kStoredAside = kThumbnailStoredAside
};

constexpr unsigned kSecondsLimit = 30;
constexpr rlim_t kMemoryLimit = rlim_t(2) << 30;
constexpr int kFrameHeight = 240;
constexpr double kPoints[3] = {0.15, 0.50, 0.85};

// Out of time, or ended by the caller (who no longer wants the strip): no
// half-written temporary file stays behind.
extern "C" void OnTimeUpOrEnded(int sig) {
    for (auto& name : g_tempNames)
        if (name[0]) unlink(name);
    _exit(sig == SIGALRM ? kTimeUp : 128 + sig);
}

void SetLimits() {
    struct sigaction sa = {};
    sa.sa_handler = OnTimeUpOrEnded;
    sigaction(SIGALRM, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    alarm(kSecondsLimit);
    struct rlimit mem = {kMemoryLimit, kMemoryLimit};
    struct rlimit old = {};
    if (getrlimit(RLIMIT_AS, &old) == 0 && old.rlim_max != RLIM_INFINITY && old.rlim_max < kMemoryLimit)
        mem.rlim_cur = mem.rlim_max = old.rlim_max;
    setrlimit(RLIMIT_AS, &mem);
}

// $XDG_DATA_HOME (absolute only), else $HOME/.local/share; with a trailing "/".
std::string DataHome() {
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/";
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') return {};
    return std::string(home) + "/.local/share/";
}

// Creates a folder and its missing parents (mode 0700).
bool MakeFolders(const std::string& path) {
    for (size_t p = path.find('/', 1); p != std::string::npos; p = path.find('/', p + 1))
        mkdir(path.substr(0, p).c_str(), 0700);
    mkdir(path.c_str(), 0700);
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The title names one folder: no separators, not "." or "..".
bool IsPlainName(const std::string& s) {
    return !s.empty() && s != "." && s != ".." && s.find('/') == std::string::npos;
}

// The last path component without its extension.
std::string Stem(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

int Run(int argc, char** argv) {
    if (argc != 3 || !IsPlainName(argv[1]) || !argv[2][0]) {
        fprintf(stderr, "usage: Derovudadar <application title> <video path>\n");
        return kUsage;
    }
    const std::string title = argv[1], video = argv[2];
    struct stat st;
    if (stat(video.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        fprintf(stderr, "Derovudadar: %s: not a local file\n", video.c_str());
        return kUnreadable;
    }
    const std::string stem = StripFileStem(Stem(video));
    const std::string data = DataHome();
    const std::string folder = data.empty() ? std::string() : data + title + "/Thumbnails/";

    MediaReader reader;
    if (!reader.Open(video)) {
        fprintf(stderr, "Derovudadar: %s: %s\n", video.c_str(), reader.Error().c_str());
        return kUnreadable;
    }
    std::vector<RgbFrame> frames;
    for (double p : kPoints) {
        RgbFrame f;
        if (!reader.GrabFrame(p, kFrameHeight, f) && frames.empty()) break;
        if (f.bgr.empty()) f = frames.back();  // past the last frame: repeat the one before
        frames.push_back(std::move(f));
    }
    if (frames.size() != 3) {
        fprintf(stderr, "Derovudadar: %s: no picture could be decoded\n", video.c_str());
        return kUnreadable;
    }

    std::string info = FormatInfoLine(reader.Facts()) + "\n";
    for (const RgbFrame& f : frames) info += FormatTimeStamp(f.timeUs) + "\n";
    const std::string strip = EncodeStripBmp(frames);
    std::string error;
    if (folder.empty()) error = "no data folder";
    else if (!MakeFolders(folder)) error = "cannot make " + folder;
    else if (WriteStripFiles(folder, stem, info, strip, error)) return kDone;
    // The strip is good; only the thumbnail folder cannot take it.
    const char* spare = getenv(kThumbnailSpareFolderEnv);
    std::string spareError;
    if (spare && spare[0] == '/') {
        std::string spareFolder = spare;
        if (spareFolder.back() != '/') spareFolder += '/';
        if (MakeFolders(spareFolder.substr(0, spareFolder.size() - 1)) &&
            WriteStripFiles(spareFolder, stem, info, strip, spareError)) {
            fprintf(stderr, "Derovudadar: %s; stored in %s\n", error.c_str(), spareFolder.c_str());
            return kStoredAside;
        }
    }
    fprintf(stderr, "Derovudadar: %s\n", error.c_str());
    return kUnwritable;
}

}  // namespace

int main(int argc, char** argv) {
    SetLimits();
    av_log_set_level(AV_LOG_QUIET);
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        fprintf(stderr, "Derovudadar: %s\n", e.what());
    } catch (...) {
    }
    for (auto& name : g_tempNames)
        if (name[0]) unlink(name);
    return kUsage;
}
