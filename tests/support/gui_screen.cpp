/*
 * Reads back what the X server shows, opening a separate Xlib connection on each call. GrabScreen
 * copies root-window pixels into a wxImage. MappedPopups lists viewable override-redirect children
 * of the root. StackingOrder reads the window manager's stacking property. CountPixels and Near
 * let tests judge the colours in a grabbed image.
 */
#include "support/gui_screen.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <wx/window.h>

#include <cstdlib>

namespace testsupport {

wxImage GrabScreen(const wxRect& rect) {
    wxImage out;
    Display* display = XOpenDisplay(nullptr);
    // No display or an empty rectangle yields a default wxImage, which is not IsOk.
    if (!display || rect.width <= 0 || rect.height <= 0) {
        if (display) XCloseDisplay(display);
        return out;
    }
    XSync(display, False);
    XImage* image = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y, static_cast<unsigned>(rect.width),
                              static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    if (image) {
        out.Create(rect.width, rect.height, false);
        for (int y = 0; y < rect.height; ++y)
            for (int x = 0; x < rect.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                // Channels are taken from bits 16-23, 8-15 and 0-7, so the pixel 0x336699 gives
                // (0x33, 0x66, 0x99).
                out.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return out;
}

std::vector<wxRect> MappedPopups() {
    std::vector<wxRect> out;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return out;
    XSync(display, False);
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            // Only viewable windows count, so unmapped pop-ups are left out.
            if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && a.override_redirect)
                out.emplace_back(a.x, a.y, a.width, a.height);
        }
        if (children) XFree(children);
    }
    XCloseDisplay(display);
    return out;
}

std::vector<unsigned long> StackingOrder() {
    std::vector<unsigned long> out;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return out;
    // With only_if_exists set to True the atom is None when the property name was never interned,
    // and the list stays empty.
    const Atom property = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", True);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (property != None &&
        XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 4096, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* windows = reinterpret_cast<const unsigned long*>(data);
        out.assign(windows, windows + count);
    }
    if (data) XFree(data);
    XCloseDisplay(display);
    return out;
}

wxImage GrabWindow(wxWindow* window) { return GrabScreen(window->GetScreenRect()); }

int CountPixels(const wxImage& image, const std::function<bool(const wxColour&)>& pred) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += pred(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
    return n;
}

// With the default tolerance of 24, (100,100,100) is near (120,80,124) but not near (125,100,100).
bool Near(const wxColour& c, const wxColour& want, int t) {
    return std::abs(c.Red() - want.Red()) <= t && std::abs(c.Green() - want.Green()) <= t &&
           std::abs(c.Blue() - want.Blue()) <= t;
}

}  // namespace testsupport
