#pragma once
#include <string>
#include <vector>

// File types by name (the file need not exist), from the desktop's shared
// MIME database through GIO.

// The content type guessed from the file name ("video/mp4"); never empty.
std::string GuessContentType(const std::string& path);

// The icon-theme names of the type's icon, most specific first.
std::vector<std::string> ContentTypeIconNames(const std::string& contentType);

// The type's description as the desktop shows it ("MPEG-4 video").
std::string GetFileTypeDescription(const std::string& path);
