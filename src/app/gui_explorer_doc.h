#pragma once
#include <string>

// The program's one document. It holds no data: opening a file hands it to
// the program the desktop associates with it, and saving writes nothing.
class CGUI_ExplorerDoc {
public:
    // Opens the file with its default program; false when that could not start.
    bool OnOpenDocument(const std::string& path);
    // Writes nothing and leaves an existing file as it is.
    bool OnSaveDocument(const std::string& path);
};
