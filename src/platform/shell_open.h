#pragma once
#include <string>

// Opening documents and web pages with the desktop's default programs: GIO's
// default handler for the address, else xdg-open (started with an argument
// vector, never through a shell). Neither waits for the program.

// True for an http or https address with a host.
bool IsWebAddress(const std::string& url);

// A file:// address for an absolute local path, escaped; empty for a relative path.
std::string FilePathToUri(const std::string& path);

// Opens a web page in the default browser. Refuses (false) anything but http
// and https, so an address from outside cannot open a local file or program.
bool OpenWebPage(const std::string& url);

// Opens a local file (absolute path) with its default program.
bool OpenDocument(const std::string& path);
