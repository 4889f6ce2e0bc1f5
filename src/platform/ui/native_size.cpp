/*
 * Reaches under wxWidgets to the GTK widgets to set and read sizes, lay out a hidden top-level
 * window and raise one-line text boxes to GTK's own height; a null window or missing widget makes
 * each do nothing or give 0.
 */
#include "platform/ui/native_size.h"

#include <gtk/gtk.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>

void SetNativeSizeRequest(wxWindow* window, int width, int height) {
    if (!window) return;
    auto* widget = static_cast<GtkWidget*>(window->GetHandle());
    if (widget) gtk_widget_set_size_request(widget, width, height);
}

int GetNativeAllocatedWidth(wxWindow* window) {
    if (!window) return 0;
    auto* widget = static_cast<GtkWidget*>(window->GetHandle());
    return widget ? gtk_widget_get_allocated_width(widget) : 0;
}

void LayOutBeforeFirstShow(wxTopLevelWindow* window) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget || !GTK_IS_WINDOW(widget) || gtk_widget_get_visible(widget)) return;
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
    GtkRequisition least;
    gtk_widget_get_preferred_size(widget, &least, nullptr);
    // Each side takes the larger of the asked size and the content's least size: asked 400x300
    // with least 450x200 gives 450x300.
    GtkAllocation a{0, 0, std::max(width, least.width), std::max(height, least.height)};
    gtk_widget_size_allocate(widget, &a);
}

void FitTextBoxesToTheirText(wxWindow* parent) {
    if (!parent) return;
    for (wxWindow* child : parent->GetChildren()) {
        auto* text = wxDynamicCast(child, wxTextCtrl);
        auto* widget = text && !text->IsMultiLine() ? static_cast<GtkWidget*>(text->GetHandle()) : nullptr;
        if (widget) {
            int least = 0, natural = 0;
            gtk_widget_get_preferred_height(widget, &least, &natural);
            // Only raises: a box whose best height already covers GTK's minimum keeps its min
            // size, and the min width is kept as it was.
            if (least > text->GetBestSize().y) text->SetMinSize(wxSize(text->GetMinSize().x, least));
        }
        FitTextBoxesToTheirText(child);
    }
}
