#pragma once
#include <wx/app.h>

#include <string>
#include <vector>

#include "app/gui_explorer_doc.h"

// The application object: runs the start of the program (the FFmpeg check,
// the main window, its placement and caption) and owns About, File Open and
// File Save.
class CGUI_ExplorerApp : public wxApp {
public:
    CGUI_ExplorerApp();

    // Starts the toolkit and registers what every window of the program
    // relies on (picture formats, the help book's archive file system).
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override { return InitInstance(); }
    int OnExit() override { return ExitInstance(); }

    bool InitInstance();
    int ExitInstance();

    // The FFmpeg libraries the start checks, in order (the build's list).
    std::vector<std::string> m_ffmpegLibraries;
    // The web address given on the command line.
    wxString m_strStartAddress;

private:
    void ShowFfmpegMissing();
    // Tells the user about data files that were too large and set aside.
    void ShowSetAsideFiles(wxWindow* parent);
    void OnAppAbout(wxCommandEvent& event);
    void OnFileNew(wxCommandEvent& event);
    void OnFileOpen(wxCommandEvent& event);
    void OnFileSave(wxCommandEvent& event);

    CGUI_ExplorerDoc m_document;
};

wxDECLARE_APP(CGUI_ExplorerApp);
