#include "capture/ui/internet_view.h"

#include <wx/sizer.h>
#include <wx/webview.h>

#include "platform/maker_server.h"

CInternetView::CInternetView(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_STATIC | wxCLIP_CHILDREN) {
    OnInitialUpdate();
}

wxString CInternetView::StartPage() { return wxString::FromUTF8(MakerServerUrl("/")); }

void CInternetView::GoToStartPage() {
    if (m_pBrowser) m_pBrowser->LoadURL(StartPage());
}

void CInternetView::OnInitialUpdate() {
    m_pBrowser = wxWebView::New(this, wxID_ANY, StartPage());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (m_pBrowser) sizer->Add(m_pBrowser, 1, wxEXPAND);
    SetSizer(sizer);
}
