/*
 * Subtracts each shown, non-top-level child's rectangle from a copy of the region; anything left
 * over is still visible to paint.
 */
#include "platform/ui/covered_paint.h"

#include <wx/region.h>
#include <wx/window.h>

bool IsCoveredByChildren(const wxWindow& window, const wxRegion& region) {
    if (region.IsEmpty()) return false;
    wxRegion uncovered(region);
    for (const wxWindow* child : window.GetChildren())
        if (!child->IsTopLevel() && child->IsShown()) uncovered.Subtract(child->GetRect());
    return uncovered.IsEmpty();
}
