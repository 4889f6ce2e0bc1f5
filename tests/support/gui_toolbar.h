#pragma once
#include <wx/gdicmn.h>

class wxToolBar;

namespace testsupport {

// Where the tool at pos is on the screen; empty while GTK shows it nowhere
// (not laid out yet, or moved into the bar's overflow menu).
wxRect ToolScreenRect(wxToolBar* bar, int pos);

}  // namespace testsupport
