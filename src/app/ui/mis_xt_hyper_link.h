#pragma once
#include <wx/hyperlink.h>

// A hyperlink that opens its address in the default browser when clicked (or
// activated from the keyboard) and then counts as visited, whatever the
// browser start reports.
class CMisXTHyperLink : public wxHyperlinkCtrl {
public:
    CMisXTHyperLink(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& url,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxHL_DEFAULT_STYLE);

    // Opens url; always reports success. Only http and https addresses are
    // opened.
    virtual bool OpenLink(const wxString& url);

private:
    void OnLink(wxHyperlinkEvent& event);
};
