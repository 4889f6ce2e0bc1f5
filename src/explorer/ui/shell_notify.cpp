#include "explorer/ui/shell_notify.h"

wxDEFINE_EVENT(EVT_SHELL_NOTIFY, wxCommandEvent);
