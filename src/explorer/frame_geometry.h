#pragma once

// Where and how large the details pane draws a picture or one frame of a
// strip, and how the expanded view sizes and opens itself.

// Drawing modes of the pane's picture.
enum DrawMode { kDrawWholeImage = 0, kDrawStripFrame = 1, kDrawSlideIn = 2 };

struct FrameGeometry {
    double frameWidth = 0, frameHeight = 0;  // F and H
    int controlWidth = 0, controlHeight = 0; // the picture control's size at (20, 10)
    int drawWidth = 0, drawHeight = 0;       // the bitmap made: whole-number parts of F and H
    int srcX = 0, srcWidth = 0, srcHeight = 0;
    int slideFrame = 0;                      // the frame index after the drawing
};

// For an image of w x h pixels, a drawing mode, a width limit (0: none) and
// the frame index on view.
FrameGeometry ComputeFrameGeometry(int imageWidth, int imageHeight, int mode, int widthLimit,
                                   int slideFrame);

// The left edge of the video layout's text column: the picture's width + 40.
inline int VideoLayoutX(int pictureWidth) { return pictureWidth + 40; }

struct PreviewRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PreviewRect&) const = default;
};

// The expanded view's picture size: at most 1024 wide and 768 high, aspect kept.
void PreviewPictureSize(int imageWidth, int imageHeight, int& w, int& h);
// Start (a 20 x 20 square in the middle) and target of the opening animation.
PreviewRect PreviewStartRect(int screenWidth, int screenHeight);
PreviewRect PreviewTargetRect(int screenWidth, int screenHeight, int w, int h);
// One 50 ms step: every value halves its distance to the target; after step
// 49 the rectangle is the target. Returns true while more steps follow.
bool PreviewAnimationStep(PreviewRect& current, const PreviewRect& target, int& step);
