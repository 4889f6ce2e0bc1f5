/*
 * Starts the wxWidgets application with CGUI_ExplorerApp as its application object.
 */
#include <wx/app.h>

#include "app/ui/gui_explorer_app.h"

wxIMPLEMENT_APP(CGUI_ExplorerApp);
