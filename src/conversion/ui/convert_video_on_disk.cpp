/*
 * Loads the converter library from the program folder, looks up its two entry points, hands it the
 * application object and the selected file, then unloads it and runs refreshLists; the modal
 * bracket spans the whole call.
 */
#include "conversion/ui/convert_video_on_disk.h"

#include <unistd.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "conversion/ui/conv_ui_services.h"
#include "platform/library_loader.h"

PFN_SetAppRef g_pfnSetAppRef = nullptr;
PFN_StartConvert g_pfnStartConvert = nullptr;

void OnConvertVideoOnDisk(const ConvertVideoOnDiskArgs& args) {
    conv::ModalBracket bracket;
    const std::string path = args.programFolder + "Tallibrue.so";
    auto cannotOpen = [] { wxMessageBox("Cannot open Tallibrue.dll", "Quorvane", wxOK); };
    if (access(path.c_str(), F_OK) != 0) {
        cannotOpen();
        return;
    }
    LoadedLibrary library;
    {
        // The busy cursor covers only the loading of the library, not the conversion that follows.
        wxBusyCursor wait;
        library.Load(path);
    }
    g_pfnSetAppRef = library.Function<PFN_SetAppRef>("SetAppRef");
    g_pfnStartConvert = library.Function<PFN_StartConvert>("StartConvert");
    // A library with only one of the two entry points counts as one that cannot be opened, and
    // both globals go back to null.
    if (!g_pfnSetAppRef || !g_pfnStartConvert) {
        g_pfnSetAppRef = nullptr;
        g_pfnStartConvert = nullptr;
        cannotOpen();
        return;
    }
    g_pfnSetAppRef(wxTheApp);
    g_pfnStartConvert(args.selectedPath.c_str(), args.exeName.c_str(), "");
    // The entry points point into the library: forget them with it.
    g_pfnSetAppRef = nullptr;
    g_pfnStartConvert = nullptr;
    library.Unload();
    if (args.refreshLists) args.refreshLists();
}
