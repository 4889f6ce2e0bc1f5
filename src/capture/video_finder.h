#pragma once
#include <string>
#include <vector>

// The video addresses an HTML page names, best first: the "og:video" meta
// tags, then <video> and <source> elements, then links to media files. Each
// is resolved against the page address; only http and https addresses are
// kept, each once.
std::vector<std::string> FindVideoAddresses(const std::string& html, const std::string& pageUrl);

// True for a file extension (with its dot, any case) of a video or audio file.
bool IsMediaExtension(const std::string& ext);

// True for a content type of video or audio.
bool IsMediaContentType(const std::string& contentType);

// The file extension (with its dot) for a media content type, else empty.
std::string ExtensionForContentType(const std::string& contentType);

// True when the first bytes of a downloaded body are a text document (a web
// page, an XML file such as a DASH manifest, an HLS playlist) rather than a
// media file: no video or audio container begins with '<' or "#EXTM3U".
bool IsTextDocumentStart(const std::string& head);
