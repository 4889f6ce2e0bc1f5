/*
 * Plain arithmetic for the details pane's picture and the expanded preview: the pane's frame and
 * source rectangle, the preview's size, and its opening animation.
 */
#include "explorer/frame_geometry.h"

FrameGeometry ComputeFrameGeometry(int w, int h, int mode, int limit, int slideFrame) {
    FrameGeometry g;
    g.slideFrame = slideFrame;
    // A zero or negative image size gives an all-zero geometry that keeps only the frame index
    // passed in.
    if (w <= 0 || h <= 0) return g;
    double H = 120;
    const double r = static_cast<double>(w) / h;
    // At height 120, one third of the image is one frame of a three-frame strip; 960 x 360 gives r
    // = 2.67 and F = 106.7 (320 for the whole image).
    double F = r * 120 / 3;
    if (mode == kDrawWholeImage) {
        F = r * 120;
        g.slideFrame = 0;
    }
    // A limit narrower than F scales the height with it: a limit of 100 on that image gives H =
    // 37.5.
    if (limit > 0 && limit < F) {
        F = limit;
        H = F / r;
    }
    g.frameWidth = F;
    g.frameHeight = H;
    g.drawWidth = static_cast<int>(F);
    g.drawHeight = static_cast<int>(H);
    g.controlWidth = limit > 0 ? limit : g.drawWidth;
    g.controlHeight = limit > 0 ? limit : g.drawHeight;
    // Frame 1 of that 960-wide strip starts at x = 320.
    g.srcX = mode == kDrawWholeImage ? 0 : g.slideFrame * w / 3;
    g.srcWidth = mode == kDrawWholeImage ? w : w / 3;
    g.srcHeight = h;
    return g;
}

void PreviewPictureSize(int imageWidth, int imageHeight, int& w, int& h) {
    w = imageWidth < 1024 ? imageWidth : 1024;
    const double ratio = static_cast<double>(imageWidth) / imageHeight;
    h = static_cast<int>(w / ratio);
    // For 800 x 1200, w is 800 and h is 1200, which is over 768, so h becomes 768 and w 512.
    if (h > 768) {
        h = 768;
        w = static_cast<int>(ratio * 768);
    }
}

PreviewRect PreviewStartRect(int sw, int sh) { return {sw / 2 - 10, sh / 2 - 10, 20, 20}; }

PreviewRect PreviewTargetRect(int sw, int sh, int w, int h) {
    return {sw / 2 - w / 2 - 2, sh / 2 - h / 2 - 2, w + 4, h + 24};
}

bool PreviewAnimationStep(PreviewRect& c, const PreviewRect& t, int& step) {
    // Steps 0 to 49 halve the gap with integer division, 50 steps in all; the next call snaps to
    // the target and returns false.
    if (step <= 49) {
        c = {(c.x + t.x) / 2, (c.y + t.y) / 2, (c.width + t.width) / 2, (c.height + t.height) / 2};
        ++step;
        return true;
    }
    c = t;
    return false;
}
