#include "platform/ui/covered_paint.h"

#include <wx/region.h>
#include <wx/window.h>

#include <utility>

bool PaintIsCovered(const wxWindow& window, const std::vector<wxWindow*>& covering) {
    wxRegion rest = window.GetUpdateRegion();
    for (const wxWindow* child : covering)
        if (child && child->IsShown()) rest.Subtract(child->GetRect());
    return rest.IsEmpty();
}

CoveredPaintFilter::CoveredPaintFilter(std::function<std::vector<wxWindow*>()> covering)
    : m_covering(std::move(covering)) {
    Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
        const auto* window = wxDynamicCast(e.GetEventObject(), wxWindow);
        if (window && PaintIsCovered(*window, m_covering())) return;
        e.Skip();
    });
}
