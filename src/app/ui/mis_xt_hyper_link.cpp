#include "app/ui/mis_xt_hyper_link.h"

#include "platform/shell_open.h"

CMisXTHyperLink::CMisXTHyperLink(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& url,
                                 const wxPoint& pos, const wxSize& size, long style)
    : wxHyperlinkCtrl(parent, id, label, url, pos, size, style) {
    Bind(wxEVT_HYPERLINK, &CMisXTHyperLink::OnLink, this);
}

bool CMisXTHyperLink::OpenLink(const wxString& url) {
    OpenWebPage(url.utf8_string());  // a failure shows nothing
    return true;
}

void CMisXTHyperLink::OnLink(wxHyperlinkEvent& event) {
    // Not skipped: the control's own handler would open the address again.
    if (OpenLink(event.GetURL())) SetVisited(true);
}
