/*
 * Runs one conversion of one source file through the conversion library while keeping the user
 * interface responsive. ConvertFile, on the user-interface thread, checks the super-fast
 * containers, the target's absence and the source's readability, builds m_argv, starts a worker on
 * RunConversion and polls in PollUntilFinished until it ends. The worker loads the library,
 * publishes its entry points in the g_pfn pointers under g_libraryLock, runs StartConversion,
 * keeps the error text, clears the pointers, unloads, then clears m_bRunning and signals
 * m_finished. While no pointer is published, the poller estimates progress from the source size.
 */
#include "conversion/conversion_driver.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

#include "conversion/argument_list.h"
#include "conversion/conversion_progress.h"
#include "platform/library_loader.h"
#include "platform/paths.h"

namespace {

const char kLoadFailedText[] = "Error: Failed to load Wexmorl.dll!";
const char kInstallErrorCaption[] = "Installation Error";
const char kInstallErrorText[] =
    "The program cannot proceed due to one or more missing support files.\n\n"
    "Please try re-installing the software, using the setup application, to correct this "
    "problem.";
const char kErrorConverting[] = "Error converting file";
const char kCompleted[] = "Completed";
const char kFileExists[] = "File already exists";
const char kInvalidSource[] = "Invalid source file";
const char kInvalidTarget[] = "Invalid destination file type";

// The longest wait between two polling cycles; the wait ends early once the worker clears
// m_bRunning.
constexpr auto kPollPeriod = std::chrono::milliseconds(300);
// Icon indices handed to CConversionView::SetRow; kKeepIcon leaves the row's icon as it is.
constexpr int kIconCompleted = 1;
constexpr int kIconFailed = 2;
constexpr int kKeepIcon = -1;

using StartConversionFn = int (*)(int, char**);
using StopConversionFn = void (*)();
using GetErrorTextFn = void (*)(char*);
using GetProgressFn = int (*)();
using GetVideoBitrateFn = int (*)(const char*);

// The entry points of the running attempt's library: set by its worker after
// loading and cleared by it before unloading, both under g_libraryLock. A call
// through them from the user-interface thread holds the lock, so it never
// overlaps the unloading.
std::mutex g_libraryLock;
StartConversionFn g_pfnStartConversion = nullptr;
StopConversionFn g_pfnStopConversion = nullptr;
GetErrorTextFn g_pfnGetErrorText = nullptr;
GetProgressFn g_pfnGetProgress = nullptr;

// Compares the whole extension text case-insensitively against each allowed entry, so ".FLV"
// matches ".flv".
bool EndsWithNoCase(const std::string& ext, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
        if (strcasecmp(ext.c_str(), a) == 0) return true;
    return false;
}

// The super-fast rows copy the streams: the source and target must be of the
// containers the row names. Returns the failing check's message, or null.
const char* SuperFastMismatch(int nFormat, const std::string& source, const std::string& target) {
    const std::string src = GetFileExtension(source);
    const std::string dst = GetFileExtension(target);
    // Only rows 9, 10 and 11 are checked; every other row returns null.
    switch (nFormat) {
        case 9:
            if (!EndsWithNoCase(src, {".flv"})) return kInvalidSource;
            if (!EndsWithNoCase(dst, {".mp4", ".m4v"})) return kInvalidTarget;
            return nullptr;
        case 10:
            if (!EndsWithNoCase(src, {".mp4", ".m4v"})) return kInvalidSource;
            if (!EndsWithNoCase(dst, {".flv"})) return kInvalidTarget;
            return nullptr;
        case 11:
            if (!EndsWithNoCase(src, {".mp4", ".m4v"})) return kInvalidSource;
            if (!EndsWithNoCase(dst, {".mov"})) return kInvalidTarget;
            return nullptr;
        default:
            return nullptr;
    }
}

bool PathExists(const std::string& path) {
    struct stat st;
    // lstat does not follow a final symbolic link, so a link at the target path counts as existing
    // even when it points nowhere.
    return lstat(path.c_str(), &st) == 0;
}

// Why a source cannot be read, in the user's words.
std::string SourceOpenReason(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: return "it no longer exists";
        case EACCES:
        case EPERM: return "access is denied";
        case EISDIR: return "it is a folder";
        default: return std::strerror(err);
    }
}

// Size of a readable regular file, or -1 with `error` set. The open never
// waits: a FIFO (or a device) named like a video would otherwise hold the
// calling thread until some other program opened its other end.
long long ReadableFileSize(const std::string& path, std::string* error) {
    // O_CLOEXEC keeps the descriptor out of child processes started while it is open, and O_NOCTTY
    // stops a terminal device from becoming the controlling terminal.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = SourceOpenReason(errno);
        return -1;
    }
    struct stat st;
    long long size = -1;
    if (fstat(fd, &st) != 0)
        *error = SourceOpenReason(errno);
    else if (S_ISDIR(st.st_mode))
        *error = SourceOpenReason(EISDIR);
    else if (!S_ISREG(st.st_mode))
        *error = "it is not a regular file";
    else
        size = static_cast<long long>(st.st_size);
    // Closed on every path once opened; only the size or the message leaves this function.
    close(fd);
    return size;
}

std::string PercentText(int percent) { return std::to_string(percent) + "%"; }

}  // namespace

// The folder gets a trailing slash here because kConversionLibraryName is appended to it directly
// in RunConversion and GetSourceVideoBitrate.
CConversionDriver::CConversionDriver(CConversionView& view, std::string programFolder)
    : m_view(view), m_programFolder(WithTrailingSlash(std::move(programFolder))) {}

CConversionDriver::~CConversionDriver() {
    // Asks a running attempt to stop before joining, so closing does not wait for a whole
    // conversion to finish.
    StopConversion();
    if (m_worker.joinable()) m_worker.join();
}

int CConversionDriver::ConvertFile(const std::string& strSource, const std::string& strTarget,
                                   const std::string& strSize, const std::string& strFrameRate,
                                   const std::string& strSampleRate,
                                   const std::string& strAudioBitrate,
                                   const std::string& strVideoBitrate, int nFormat, bool bRetry) {
    // Let the child see everything this program has written so far. Streams
    // are flushed, not closed: other code (and other threads) still use them.
    std::fflush(nullptr);

    if (const char* mismatch = SuperFastMismatch(nFormat, strSource, strTarget)) {
        // A mismatch is reported only on a first try; on a retry it just returns -2.
        if (!bRetry) ReportFileError(strSource, mismatch);
        return -2;
    }

    // Checked before the source is opened: an existing target gives 0 with an empty-message error
    // row of status -2.
    if (PathExists(strTarget)) {
        m_view.SetRow(strSource, kIconFailed, 0, kFileExists);
        m_view.AddErrorRow(strSource, std::string(), -2);
        return 0;
    }

    std::string openError;
    // The size feeds the progress estimate used while the library reports none.
    long long size = ReadableFileSize(strSource, &openError);
    if (size < 0) {
        ReportFileError(strSource, "Cannot open source file: " + openError);
        return -2;
    }

    // Element 0 is the program folder; BuildArguments appends the rest.
    m_argv.clear();
    m_argv.push_back(m_programFolder);
    // Set before the worker exists, so the polling loop's first check sees this attempt as running
    // and not the previous attempt's cleared flag.
    m_bRunning.store(true, std::memory_order_release);
    m_bSuccess.store(true, std::memory_order_release);
    m_bLoadFailed = false;
    BuildArguments(m_argv, strSize, strFrameRate, strSampleRate, strAudioBitrate,
                   strVideoBitrate, nFormat, strSource, strTarget, bRetry,
                   [this](const std::string& path) {
                       // A query installed with SetBitrateQuery takes precedence; otherwise the
                       // library is loaded just to read the source's bitrate.
                       return m_bitrateQuery ? m_bitrateQuery(path) : GetSourceVideoBitrate(path);
                   });

    // The previous worker has been joined below, which is required: assigning to a joinable
    // std::thread calls std::terminate.
    m_worker = std::thread([this] { RunConversion(); });

    // Units are the source size divided by 75,000,000; a 150,000,000-byte file gives 2 units, so
    // the estimate reaches 99 % after about 200 cycles, roughly 60 seconds.
    PollUntilFinished(strSource, strTarget, static_cast<double>(size) / kEstimateBytesPerUnit);
    // Joining also makes m_strError and m_bLoadFailed, which the worker writes as plain fields,
    // visible here.
    m_worker.join();

    if (m_bLoadFailed) m_view.ShowMessage(kLoadFailedText, std::string());
    m_view.SetProgress(0);
    if (m_bSuccess.load(std::memory_order_acquire)) {
        m_view.SetRow(strSource, kIconCompleted, 0, kCompleted);
        return 1;
    }
    // A failed first try leaves the row and the Errors list untouched; only a failed retry is
    // reported.
    if (!bRetry) return -1;
    // An empty library error text falls back to the generic "Error converting file".
    m_view.SetRow(strSource, kIconFailed, 0, m_strError.empty() ? kErrorConverting : m_strError);
    m_view.AddErrorRow(strSource, m_strError, -1);
    return -1;
}

void CConversionDriver::PollUntilFinished(const std::string& source, const std::string& target,
                                          double units) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Counts cycles of the estimate; passed by reference because ComputeEstimatedProgress may
    // clamp it.
    long counter = 0;
    while (m_bRunning.load(std::memory_order_acquire)) {
        bool haveProgress = false;
        int p = 0;
        {
            // The lock is held only for the call, so a non-null pointer cannot refer to a library
            // the worker is unloading.
            std::lock_guard<std::mutex> lock(g_libraryLock);
            if (g_pfnGetProgress) {
                p = g_pfnGetProgress();
                haveProgress = true;
            }
        }
        if (haveProgress) {
            // Whole seconds since polling began; ComputeRealProgress extrapolates the time left
            // from it.
            long elapsed = static_cast<long>(
                std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count());
            RealProgress real = ComputeRealProgress(p, elapsed);
            m_view.SetCaption(FormatConversionCaption(p, target));
            m_view.SetProgress(p);
            m_view.SetTimeLeft(FormatTimeLeft(real.secondsLeft));
            m_view.SetRow(source, kKeepIcon, real.cellPercent, PercentText(real.cellPercent));
        } else {
            EstimatedProgress est = ComputeEstimatedProgress(units, counter);
            m_view.SetCaption(FormatConversionCaption(est.percent, target));
            m_view.SetFileName(ShortDisplayName(source));
            m_view.SetProgress(est.percent);
            m_view.SetTimeLeft(FormatTimeLeft(est.secondsLeft));
            m_view.SetRow(source, kKeepIcon, est.percent, PercentText(est.percent));
        }
        // Pump runs pending events, which is how Cancel gets to StopConversion during a
        // conversion.
        m_view.Pump();
        // Sleep one period, but wake as soon as the worker has finished.
        std::unique_lock<std::mutex> lock(m_finishLock);
        // The predicate prevents a lost wake-up: the worker clears m_bRunning while holding
        // m_finishLock, so the flag is either seen here or the notification arrives during the
        // wait.
        m_finished.wait_for(lock, kPollPeriod,
                            [this] { return !m_bRunning.load(std::memory_order_acquire); });
        ++counter;
    }
}

void CConversionDriver::RunConversion() {
    // Repeats the values ConvertFile stored before starting the thread.
    m_bRunning.store(true, std::memory_order_release);
    m_bSuccess.store(true, std::memory_order_release);

    LoadedLibrary library;
    if (!library.Load(m_programFolder + kConversionLibraryName)) {
        // The message is shown by the user-interface thread once this ends.
        m_bLoadFailed = true;
        m_bSuccess.store(false, std::memory_order_release);
    } else {
        // Start and GetErrorText are kept in locals and called without g_libraryLock; holding the
        // lock during the conversion would block progress polls and StopConversion until it
        // finished.
        StartConversionFn start = library.Function<StartConversionFn>("StartConversion");
        GetErrorTextFn getErrorText = library.Function<GetErrorTextFn>("GetErrorText");
        {
            std::lock_guard<std::mutex> lock(g_libraryLock);
            g_pfnStartConversion = start;
            g_pfnStopConversion = library.Function<StopConversionFn>("StopConversion");
            g_pfnGetErrorText = getErrorText;
            g_pfnGetProgress = library.Function<GetProgressFn>("GetProgress");
        }

        // argv as the library takes it: one heap block per element, NULL at the end.
        const int argc = static_cast<int>(m_argv.size());
        // One element more than argc, left null as the terminator.
        std::vector<char*> argv(static_cast<size_t>(argc) + 1, nullptr);
        // strdup gives the library writable copies independent of m_argv; every copy is freed
        // after the call.
        for (int i = 0; i < argc; ++i) argv[static_cast<size_t>(i)] = strdup(m_argv[static_cast<size_t>(i)].c_str());

        // Zero-filled, so the text stays empty when no error text is fetched.
        char buffer[1024] = {};
        m_strError.clear();
        int r = -1;
        try {
            // A missing StartConversion leaves r at -1, which counts as failure.
            if (start) r = start(argc, argv.data());
        } catch (...) {
            r = -1;
        }
        if (r != 0) {
            m_bSuccess.store(false, std::memory_order_release);
            if (getErrorText) getErrorText(buffer);
        }
        // Forces a terminator in the last byte whatever the library wrote.
        buffer[sizeof buffer - 1] = '\0';
        if (buffer[0]) m_strError = buffer;
        // The loop also reaches the null terminator; free(nullptr) does nothing.
        for (char* arg : argv) free(arg);

        {
            // Cleared before Unload, so no thread calls into unloaded code; polling falls back to
            // the estimate.
            std::lock_guard<std::mutex> lock(g_libraryLock);
            g_pfnStartConversion = nullptr;
            g_pfnStopConversion = nullptr;
            g_pfnGetErrorText = nullptr;
            g_pfnGetProgress = nullptr;
        }
        library.Unload();
    }

    {
        // Cleared under m_finishLock so the waiting poller cannot miss it between checking and
        // sleeping.
        std::lock_guard<std::mutex> lock(m_finishLock);
        m_bRunning.store(false, std::memory_order_release);
    }
    m_finished.notify_all();
}

void CConversionDriver::ReportFileError(const std::string& strSource,
                                        const std::string& strMessage) {
    // With an empty Conversions list there is no row to mark, so nothing is reported.
    if (!m_view.HasConversionRows()) return;
    m_view.SetRow(strSource, kIconFailed, 0, strMessage);
    m_view.AddErrorRow(strSource, strMessage, -1);
}

int CConversionDriver::GetSourceVideoBitrate(const std::string& strPath) {
    LoadedLibrary library;
    if (!library.Load(m_programFolder + kConversionLibraryName)) {
        // Called from the bitrate callback inside ConvertFile, which is on the user-interface
        // thread, as ShowMessage requires.
        m_view.ShowMessage(kInstallErrorText, kInstallErrorCaption);
        return -1;
    }
    auto getVideoBitrate = library.Function<GetVideoBitrateFn>("GetVideoBitrate");
    return getVideoBitrate ? getVideoBitrate(strPath.c_str()) : -1;
}

void CConversionDriver::StopConversion() {
    // Both guards make this a no-op before the worker publishes StopConversion or after it has
    // cleared it.
    if (!m_bRunning.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(g_libraryLock);
    if (g_pfnStopConversion) g_pfnStopConversion();
}
