#include "app/ui/gui_explorer_app.h"

#include <wx/frame.h>

bool CGUI_ExplorerApp::InitInstance() {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Quorvane");
    frame->Show();
    return true;
}

int CGUI_ExplorerApp::ExitInstance() { return 1; }
