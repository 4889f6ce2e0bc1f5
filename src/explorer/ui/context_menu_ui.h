#pragma once
// A context-menu model (context_menu_model.h) as a toolkit menu.
#include "explorer/context_menu_model.h"

class wxMenu;

void AppendMenuModel(wxMenu& menu, const MenuModel& model);
