#pragma once
// GTK 3 draws the windows beneath a redrawn window too: a list that repaints
// a few rows also sends paint events to the splitter and the frame it lies
// in, which then draw their own parts (the sash, the docking captions and
// borders) although none of them lies in the region. A window whose own
// parts lie outside the windows it holds can drop such a paint.
#include <wx/event.h>

#include <functional>
#include <vector>

class wxWindow;

// True when the region `window` is asked to paint lies wholly inside the
// shown windows of `covering`, its children, which paint all of their own
// rectangles.
bool PaintIsCovered(const wxWindow& window, const std::vector<wxWindow*>& covering);

// Drops the paint events of the window it is pushed on (above any handler
// pushed before, such as a docking manager's) while they are covered by the
// windows `covering` gives; passes the others on.
class CoveredPaintFilter : public wxEvtHandler {
public:
    explicit CoveredPaintFilter(std::function<std::vector<wxWindow*>()> covering);

private:
    std::function<std::vector<wxWindow*>()> m_covering;
};
