#pragma once
// The browser engine lives in a module of its own beside the program, loaded
// when the first browser view is made, so starting the program never loads it
// and a machine without the engine still starts. Both sides include this.

class wxString;
class wxWindow;

// The module's file name in the program folder.
inline constexpr const char kWebViewModule[] = "qv_webview.so";

extern "C" {
// Makes a web view child of `parent` showing `url`; null when the engine fails.
using QvWebViewCreateFn = wxWindow* (*)(wxWindow* parent, const wxString& url);
// Loads `url` into a view made by the create function.
using QvWebViewLoadUrlFn = void (*)(wxWindow* view, const wxString& url);
}
