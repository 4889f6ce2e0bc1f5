#pragma once
#include <wx/dialog.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "app/credits_roll.h"
#include "app/ui/gdi_plus_bitmap.h"

class wxButton;
class CCreditsThread;
class CLabel;

// The About box. The about face shows the maker's notice, the version and
// the FFmpeg notice; "Credits" switches to the credits face, where a roll
// scrolls up through a fading view. The roll's frames are composed on a
// drawing thread and painted here, on the user-interface thread.
class CCreditsDlg : public wxDialog {
public:
    explicit CCreditsDlg(wxWindow* parent);
    ~CCreditsDlg() override;

    void OnCreditsButton();
    bool IsShowingCredits() const { return m_bShowCredits; }
    bool IsCreditsRunning() const;
    // Frames painted so far on the credits face.
    int PaintedFrames() const { return m_nPaintedFrames; }

    wxRect m_rcCredits{10, 10, 280, 360};
    CLabel *m_lblNotice = nullptr, *m_lblVersion = nullptr, *m_lblLibraries = nullptr;
    wxButton* m_btnCredits = nullptr;
    // The picture of the face shown (empty when it could not be loaded).
    CGdiPlusBitmapResource m_bmpFace;

private:
    void StartCreditsThread();
    void StopCreditsThread();
    RgbImage DrawRoll() const;
    // The face picture's pixels under the credits view, white where it has none.
    RgbImage FaceUnderView() const;
    void LoadFace(int id);
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnFrameReady();

    // The screen's scale, and the pixels a face pixel takes in the picture
    // held (2 for the double-size pictures).
    double m_contentScale = 1.0;
    int m_nFacePixelScale = 1;
    bool m_bShowCredits = false;
    std::unique_ptr<CCreditsThread> m_pCreditsThread;
    std::mutex m_frameMutex;
    RgbImage m_latestFrame;
    std::atomic<bool> m_bFramePending{false};
    int m_nPaintedFrames = 0;
    bool m_bDragging = false;
    wxPoint m_dragStart;
};

// The About command: the box, modal, inside the modal skinning bracket.
void ShowAboutBox(wxWindow* parent);
