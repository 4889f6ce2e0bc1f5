/*
 * Reads string-table entries as UTF-8 and returns them as wxString values.
 */
#include "app/ui/app_strings.h"

#include "resources/resource_ids.h"
#include "resources/string_table.h"

wxString AppString(int id) { return wxString::FromUTF8(GetResourceString(id)); }

wxString AppTitle() { return AppString(ids::IDS_APP_TITLE); }
