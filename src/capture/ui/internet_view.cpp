#include "capture/ui/internet_view.h"

#include <wx/log.h>
#include <wx/sizer.h>

#include <cstdlib>

#include "capture/webview/web_view_module.h"
#include "platform/library_loader.h"
#include "platform/maker_server.h"
#include "platform/paths.h"
#include "platform/ui/toolkit_start.h"

namespace {

// The engine module, loaded once on first use and kept for the life of the
// program: the views it makes run its code until the end.
struct WebViewModule {
    QvWebViewCreateFn create = nullptr;
    QvWebViewLoadUrlFn loadUrl = nullptr;
};

const WebViewModule& Module() {
    static const WebViewModule module = [] {
        WebViewModule m;
        // The engine reads this when it starts; its own processes inherit it.
        if (ToolkitStartedWithoutGl()) setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
        auto* lib = new LoadedLibrary;  // never unloaded
        std::string error;
        if (!lib->Load(GetProgramFolder() + kWebViewModule, &error)) {
            wxLogDebug("browser view unavailable: %s", wxString::FromUTF8(error));
            return m;
        }
        m.create = lib->Function<QvWebViewCreateFn>("QvWebViewCreate");
        m.loadUrl = lib->Function<QvWebViewLoadUrlFn>("QvWebViewLoadUrl");
        if (!m.create || !m.loadUrl) m = WebViewModule{};
        return m;
    }();
    return module;
}

}  // namespace

CInternetView::CInternetView(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_STATIC | wxCLIP_CHILDREN) {
    OnInitialUpdate();
}

wxString CInternetView::StartPage() { return wxString::FromUTF8(MakerServerUrl("/")); }

void CInternetView::GoToStartPage() {
    if (m_pBrowser) Module().loadUrl(m_pBrowser, StartPage());
}

void CInternetView::OnInitialUpdate() {
    if (Module().create) m_pBrowser = Module().create(this, StartPage());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (m_pBrowser) sizer->Add(m_pBrowser, 1, wxEXPAND);
    SetSizer(sizer);
}
