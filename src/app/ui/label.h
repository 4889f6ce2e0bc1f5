#pragma once
#include <wx/brush.h>
#include <wx/control.h>
#include <wx/font.h>

class wxDC;

// A static text with its own text colour, background and font, painting its
// whole rectangle in the background colour. Created with notify set, a click
// opens its text as a web address; without it, clicks go to the parent
// window, as a plain static text's do.
class CLabel : public wxControl {
public:
    CLabel(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = 0, bool notify = false);

    // Stores the text colour and repaints at once.
    void SetTextColor(const wxColour& colour);
    // Replaces the background; shown at the next repaint.
    void SetBkColor(const wxColour& colour);
    // Breaks the text into lines of at most width pixels, at blanks where it
    // can, as a static text wraps, and fits the label's height to them.
    void Wrap(int width);

    // Paints the label into dc over its client rectangle.
    void Draw(wxDC& dc) const;

    wxColour m_crText;
    wxBrush m_hBrush;
    wxFont m_font;

protected:
    wxSize DoGetBestClientSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLButtonDown(wxMouseEvent& event);

    bool m_bNotify;
};
