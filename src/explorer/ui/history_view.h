#pragma once
// The History and Search placeholder panes of the left column: a caption
// bar with a close button over a framed label. They hold no data.
#include <wx/panel.h>

class wxStaticText;
class wxBitmapButton;

class CPlaceholderView : public wxPanel {
public:
    wxStaticText* Caption() const { return m_wndCaption; }
    wxBitmapButton* CloseButton() const { return m_btnClose; }

protected:
    CPlaceholderView(wxWindow* parent, const wxString& caption, const wxString& label);

private:
    void OnSize(wxSizeEvent& e);
    void OnPaint(wxPaintEvent& e);
    void OnClosePane();

    wxString m_label;
    wxStaticText* m_wndCaption = nullptr;
    wxBitmapButton* m_btnClose = nullptr;
};

class CHistoryView : public CPlaceholderView {
public:
    explicit CHistoryView(wxWindow* parent) : CPlaceholderView(parent, "History", "History View") {}
};

class CSearchView : public CPlaceholderView {
public:
    explicit CSearchView(wxWindow* parent) : CPlaceholderView(parent, "Search", "Search View") {}
};
