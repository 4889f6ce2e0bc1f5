#pragma once
#include <functional>

class wxToolBar;

// Calls onMenu when the user asks for the tool bar's context menu: a right
// click on a tool or on the bar's empty part (GTK reports the two apart, and
// neither as a mouse event of the bar), or the context-menu key on the bar.
// One request per click, however many of the reports arrive.
void BindToolBarContextMenu(wxToolBar* bar, std::function<void()> onMenu);

// The keyboard focus on a tool bar's buttons, which GTK keeps out of the
// focus chain and wxWidgets does not show as windows. Positions are the
// tool bar's (wxToolBar::GetToolPos).

// The position of the tool button holding the focus, or -1.
int GetFocusedToolPos(wxToolBar* bar);
// Gives the focus to the button of the tool at pos; false when that tool is
// no button or cannot take it.
bool FocusToolAt(wxToolBar* bar, int pos);

// The width the bar asks for its tools but the one at pos (GTK lays a bar
// out at the widths its tools ask for and moves those that do not fit into
// an overflow menu).
int ToolBarOthersWidth(wxToolBar* bar, int pos);
