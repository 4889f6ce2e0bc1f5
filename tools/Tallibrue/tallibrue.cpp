// The add-on converter. The host hands over its application object, then one
// file; a modal dialog in the host's application converts it beside the
// source through the conversion library of the program folder. Everything the
// dialog creates is gone before StartConvert returns, so the host can unload
// this library: no event tables, no class registrations, handlers by Bind only.
#include <dlfcn.h>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/msgdlg.h>

#include <string>

#include "convert_dialog.h"

namespace {

wxApp* g_app = nullptr;

// The folder this library was loaded from: the program folder.
std::string OwnFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&OwnFolder), &info) || !info.dli_fname) return {};
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Why a path cannot be converted, or "" when it can.
wxString RefusalFor(const std::string& path) {
    if (path.empty()) return "No file was chosen. Select a video file and try again.";
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) return wxString::FromUTF8("The file \"" + path + "\" cannot be found.");
    if (S_ISDIR(st.st_mode)) return wxString::FromUTF8("\"" + path + "\" is a folder. Select a video file.");
    return {};
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void SetAppRef(void* app) { g_app = static_cast<wxApp*>(app); }

__attribute__((visibility("default"))) void StartConvert(const char* file, const char* exeName, const char* extra) {
    (void)exeName;
    (void)extra;
    if (!g_app || g_app != wxTheApp) return;  // only inside the host's own application
    const std::string path = file ? file : "";
    const wxString refusal = RefusalFor(path);
    if (!refusal.empty()) {
        wxMessageBox(refusal, "Quorvane", wxOK | wxICON_WARNING);
    } else {
        RunConvertDialog(path, OwnFolder());
    }
    // Nothing of ours may stay queued once the host unloads us.
    wxTheApp->ProcessPendingEvents();
    g_app = nullptr;
}

}  // extern "C"
