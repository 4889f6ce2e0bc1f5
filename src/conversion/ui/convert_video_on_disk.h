#pragma once
#include <functional>
#include <string>

class wxWindow;

// Hands a file to the add-on converter "Tallibrue.so" in the program folder:
// SetAppRef(the application object), then StartConvert(file, executable name,
// "") on this thread until the add-on is done; then the library is unloaded
// and refreshLists runs. A missing library, or one without both entry points,
// gets the message "Cannot open Tallibrue.dll" and nothing else.
struct ConvertVideoOnDiskArgs {
    std::string programFolder;  // ends in "/"
    std::string selectedPath;   // first selected item of the active pane, or ""
    std::string exeName;        // the program's executable name without extension
    std::function<void()> refreshLists;
};
void OnConvertVideoOnDisk(const ConvertVideoOnDiskArgs& args);

// The add-on's entry points (C linkage, UTF-8 strings owned by the caller).
extern "C" {
typedef void (*PFN_SetAppRef)(void* app);
typedef void (*PFN_StartConvert)(const char* file, const char* exeName, const char* extra);
}
extern PFN_SetAppRef g_pfnSetAppRef;
extern PFN_StartConvert g_pfnStartConvert;
