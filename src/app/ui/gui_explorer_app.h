#pragma once
#include <wx/app.h>

// The application object: runs the start of the program and owns About,
// File New and File Open.
class CGUI_ExplorerApp : public wxApp {
public:
    bool OnInit() override { return InitInstance(); }
    int OnExit() override { return ExitInstance(); }

    bool InitInstance();
    int ExitInstance();
};

wxDECLARE_APP(CGUI_ExplorerApp);
