#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// The processes of this user, read from /proc.

struct ProcessEntry {
    pid_t pid = 0;
    std::string exeName;  // file name of the executable, without its folder
};

// The processes of this user whose executable can be read, by ascending pid.
std::vector<ProcessEntry> ListUserProcesses();

// Path of a process's executable (readlink of /proc/PID/exe, without the
// " (deleted)" a replaced file gets); empty when it cannot be read.
std::string ExecutablePathOf(pid_t pid);

// File name of a process's executable (readlink of /proc/PID/exe, without the
// " (deleted)" a replaced file gets); empty when it cannot be read.
std::string ExecutableNameOf(pid_t pid);

// Ends every process of this user whose executable's file name equals `name`
// exactly (case-sensitive), walking the list by ascending pid. Another process
// is killed through a pidfd after its owner and executable were checked again,
// so a recycled pid is never hit. This process is not skipped: reaching it ends
// the program at once with exit code 0, so same-named processes listed after it
// keep running. Every failure skips that process quietly.
void TerminateProcessesByName(const std::string& name);

// Ends the running copies of the program file `programPath` (that very file:
// a program of the same name in another folder is no copy of it). Every
// other copy of this user is asked first (SIGTERM, on which the program saves
// what a close saves and ends); those still running after `grace` are killed
// (SIGKILL). Then, when this process runs that file too, it ends here with
// exit code 0. Returns how many copies had to be killed.
int EndCopiesOfProgram(const std::string& programPath, std::chrono::milliseconds grace);
