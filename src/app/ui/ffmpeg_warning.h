#pragma once
#include <wx/dialog.h>

// "FFmpeg Video Libraries": shown at start when an FFmpeg library cannot be
// loaded; its one button ends the program.
class CFfmpegWarning : public wxDialog {
public:
    CFfmpegWarning(wxWindow* parent, const wxString& text1, const wxString& text2);
};

// The two texts the start-up fills in, for the application title given.
wxString FfmpegWarningText1(const wxString& appTitle);
wxString FfmpegWarningText2(const wxString& appTitle);
