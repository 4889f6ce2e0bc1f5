#pragma once
#include <string>

// Replaces the file at path with content: written to a temporary file beside
// it (mode 0600), synced, and renamed over it, so a failed or interrupted
// write leaves the old file whole and no half-written one. False, with the
// temporary file removed, when any step fails.
bool ReplaceFileAtomically(const std::string& path, const std::string& content);
