#pragma once
#include <wx/string.h>

// A string-table entry as a wxString (a copy: the table's shared string is
// overwritten by the next load).
wxString AppString(int id);
// The application title, "Quorvane".
wxString AppTitle();
