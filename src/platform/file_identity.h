#pragma once
#include <string>

// Tells one content of a regular file from another without reading it:
// "<device> <inode> <size> <seconds>.<nanoseconds>" of its modification time,
// or empty when the path is no regular file that can be read. A file written
// anew, replaced or renamed over gets another identity.
std::string FileIdentity(const std::string& path);
