#pragma once
#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

// The one way the program starts another program: posix_spawn with an
// argument vector (never a shell), every inherited descriptor closed, standard
// input from /dev/null.

// Where a child's standard output or error goes.
enum class OutputTo {
    Inherit,  // the same place as ours
    Null,     // /dev/null
    File,     // a file (created or truncated, mode 0600)
    Pipe,     // a pipe the caller reads (ChildProcess::StdoutFd / StderrFd)
    Stdout,   // standard error only: wherever standard output goes
};

struct SpawnOptions {
    std::string workingFolder;  // empty: ours
    OutputTo stdoutTo = OutputTo::Inherit;
    std::string stdoutFile;     // for OutputTo::File
    OutputTo stderrTo = OutputTo::Inherit;
    std::string stderrFile;     // for OutputTo::File
    // Added to our environment; a name we already have takes the new value.
    std::vector<std::pair<std::string, std::string>> environment;
    // A descriptor of ours the child gets as descriptor 3 (kPassedFd); it
    // must be above 3. -1: none.
    int passFd = -1;
    // The child is killed (SIGKILL) when the thread that started it ends,
    // which includes the end of this process however it comes: for a child
    // that is of no use without us (ffmpeg converting for us). Start it from
    // a thread that outlives it.
    bool endWithParent = false;
};

inline constexpr int kPassedFd = 3;

// A started child. Used from one thread at a time. Going away neither stops
// nor waits for the child: one still running is reaped in the background when
// it ends. Only this object ever reaps its child (waitpid on its pid).
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False when the spawn failed; SpawnError() then holds the errno.
    bool Started() const { return m_pid > 0; }
    int SpawnError() const { return m_spawnError; }
    std::string SpawnErrorText() const;
    pid_t Pid() const { return m_pid; }

    // Read ends of the pipes asked for with OutputTo::Pipe, else -1.
    int StdoutFd() const { return m_stdoutFd; }
    int StderrFd() const { return m_stderrFd; }
    // Reads both pipes until the child closes them (either pointer may be null,
    // the pipe is then drained and dropped) and closes them.
    void ReadOutput(std::string* out, std::string* err);

    // Non-blocking: true once the child has ended (and is reaped).
    bool HasEnded();
    // Waits at most `limit`; true when the child has ended.
    bool Wait(std::chrono::milliseconds limit);
    // Waits until the child ends.
    void Wait();
    // Sends a signal while the child has not been reaped; false otherwise.
    bool Signal(int sig = SIGTERM);

    // After the end: exit status when it exited (else -1), signal that ended
    // it (else 0).
    int ExitCode() const;
    int TermSignal() const;

private:
    friend ChildProcess SpawnProcess(const std::string&, const std::vector<std::string>&,
                                     const SpawnOptions&);
    bool Reap(bool block);
    void Release();
    void CloseFds();

    pid_t m_pid = -1;
    int m_pidFd = -1;
    int m_stdoutFd = -1;
    int m_stderrFd = -1;
    int m_spawnError = 0;
    bool m_ended = false;
    int m_status = 0;
    bool m_statusKnown = false;
};

// Starts `program` (an absolute path; anything else is refused with EINVAL)
// with argv[0] = program and then `args`, each passed verbatim.
ChildProcess SpawnProcess(const std::string& program, const std::vector<std::string>& args,
                          const SpawnOptions& options = {});

// The path of one of our own programs: `name` in the program folder.
std::string OwnProgramPath(const std::string& programFolder, const std::string& name);

// A system tool (ffmpeg, yt-dlp, xdg-open, ...) by one PATH lookup: the first
// executable regular file `name` in an absolute PATH entry, or empty. A name
// holding "/" is not looked up.
std::string FindSystemTool(const std::string& name);

// A readable text for an errno value, for messages.
std::string ErrnoText(int err);
