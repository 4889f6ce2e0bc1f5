// The add-on converter. The host hands over its application object, then one
// file; a modal dialog in the host's application converts it beside the
// source through the conversion library of the program folder. Everything the
// dialog creates is gone before StartConvert returns, so the host can unload
// this library: no event tables, no class registrations, handlers by Bind only.
#include <dlfcn.h>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <string>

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

void RunDialog(const std::string& file) {
    wxDialog dlg(nullptr, wxID_ANY, "Convert Video");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(&dlg, wxID_ANY, wxString::FromUTF8("File: " + file)), 0, wxALL, 8);
    auto* status = new wxStaticText(&dlg, wxID_ANY, "");
    sizer->Add(status, 0, wxLEFT | wxRIGHT, 8);
    auto* gauge = new wxGauge(&dlg, wxID_ANY, 100, wxDefaultPosition, wxSize(320, 16));
    sizer->Add(gauge, 0, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* convert = new wxButton(&dlg, wxID_OK, "Convert");
    buttons->Add(convert, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(&dlg, wxID_CANCEL, "Close"));
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    dlg.SetSizerAndFit(sizer);

    const std::string library = OwnFolder() + "Wexmorl.so";
    convert->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            status->SetLabel(wxString::FromUTF8("The conversion library " + library + " is missing."));
            wxMessageBox(wxString::FromUTF8("Error: Failed to load " + library), "Quorvane", wxOK, &dlg);
            return;
        }
        // The argument list comes from the program's format table once it is
        // shared with this library; until then nothing is converted here.
        status->SetLabel("The conversion library is present; this add-on cannot build its arguments yet.");
        dlclose(handle);
    });
    dlg.Centre();
    dlg.ShowModal();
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
        RunDialog(path);
    }
    // Nothing of ours may stay queued once the host unloads us.
    wxTheApp->ProcessPendingEvents();
    g_app = nullptr;
}

}  // extern "C"
