#include "platform/ui/text_scale.h"

#include <gdk/gdk.h>

double DesktopTextScale() {
    GdkScreen* screen = gdk_screen_get_default();
    // The resolution holds the desktop's text scaling (and GDK_DPI_SCALE);
    // unset, text is drawn at 96.
    const double resolution = screen ? gdk_screen_get_resolution(screen) : -1;
    if (resolution <= 0) return 1.0;
    const double scale = resolution / 96.0;
    return scale < 1.05 ? 1.0 : scale;
}
