// The toolkit's own start, for bench/startup: a wxWidgets application that
// shows one empty frame of the main window's default size, started the way
// the program starts the toolkit (without OpenGL).
#include <wx/app.h>
#include <wx/frame.h>

#include "platform/ui/toolkit_start.h"

class BareWindowApp : public wxApp {
public:
    bool Initialize(int& argc, wxChar** argv) override {
        return StartToolkitWithoutGl([&] { return wxApp::Initialize(argc, argv); });
    }
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxDefaultPosition, wxSize(1000, 700));
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(BareWindowApp);
