#pragma once
#include <string>

// The output of a conversion is written to a file of its own in the target's
// folder and put in place only when the conversion succeeded, never over an
// existing file.

// The output while it is written. Where the file system can, it is an
// unnamed file (O_TMPFILE) that only `fd` holds: the converter writes it
// through /proc/self/fd, and a conversion that is killed, with its parent or
// alone, leaves nothing behind. Elsewhere it is a hidden temporary file beside
// the target (`path`), whose name ends in the target's extension so ffmpeg
// picks the same muxer.
struct PendingOutput {
    int fd = -1;       // the unnamed file, above descriptor 3; -1 for a named one
    std::string path;  // the named temporary file; empty for an unnamed one
};

// unnamed: try an unnamed file first. False, with `error` set, when neither
// could be made.
bool CreatePendingOutput(const std::string& target, bool unnamed, PendingOutput& out, std::string* error);

// Gives the output the permissions a newly created file of this process would
// have and puts it at `target` unless something stands there already (then
// `error` is "File already exists"). The output is discarded either way.
bool PlaceOutput(PendingOutput& out, const std::string& target, std::string* error);

// Drops the output: closes the unnamed file, removes the named one.
void DiscardOutput(PendingOutput& out);

// True when both paths name the same existing file.
bool IsSameFile(const std::string& a, const std::string& b);
