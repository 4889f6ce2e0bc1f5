#pragma once
#include <wx/image.h>

#include <string>

#include "explorer/frame_geometry.h"
#include "explorer/thumbnail_image.h"

// Loads a picture without any message on failure (an invalid image then).
// Safe on a worker thread: no window is touched.
wxImage LoadPictureQuietly(const std::string& path);
RgbImage ToRgbImage(const wxImage& image);

// What drawing a picture or strip frame into the pane's picture comes to,
// worked out without touching a window.
struct PreparedFrame {
    bool ok = false;              // the picture is shown
    int slideFrame = 0;           // the frame index afterwards
    bool slideInAllowed = false;  // fewer than two thirds blank
    FrameGeometry geometry;
    wxImage image;                // the drawn frame, geometry.drawWidth x drawHeight times scale
    double scale = 1.0;           // pixels of the image per pixel of the geometry
};

// A blank picture gives false; a blank third at `slideFrame` gives false and
// moves the index on (after 2 back to 0), also in mode 0. The image is made
// with `scale` pixels for each pixel of the geometry (the screen's scale),
// as far as the picture has them.
PreparedFrame PrepareThumbnailFrame(const std::string& path, int mode, int widthLimit,
                                    int slideFrame, double scale = 1.0);
