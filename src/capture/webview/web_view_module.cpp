/*
 * Exports, with unmangled C names, the two entry points the program looks up in this module: make
 * a wxWebView and load an address.
 */
#include "capture/webview/web_view_module.h"

#include <wx/webview.h>

extern "C" {

__attribute__((visibility("default"))) wxWindow* QvWebViewCreate(wxWindow* parent, const wxString& url) {
    return wxWebView::New(parent, wxID_ANY, url);
}

__attribute__((visibility("default"))) void QvWebViewLoadUrl(wxWindow* view, const wxString& url) {
    // Any other window is ignored.
    if (auto* web = dynamic_cast<wxWebView*>(view)) web->LoadURL(url);
}
}
