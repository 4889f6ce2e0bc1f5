/*
 * Opening passes the path to OpenDocument; saving reports success without writing.
 */
#include "app/gui_explorer_doc.h"

#include "platform/shell_open.h"

bool CGUI_ExplorerDoc::OnOpenDocument(const std::string& path) { return OpenDocument(path); }

bool CGUI_ExplorerDoc::OnSaveDocument(const std::string&) { return true; }
