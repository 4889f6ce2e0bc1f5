/*
 * Builds the About box from two picture faces. On the credits face it renders the whole roll into
 * one image and hands it to a CCreditsThread, together with the face pixels under the view, then
 * paints the frames that thread delivers. Frames pass between threads through m_latestFrame under
 * m_frameMutex, and m_bFramePending keeps at most one OnFrameReady call queued. The thread is
 * stopped on every path by which the box closes, including destruction, because its callback holds
 * this. A press in the top-left corner closes the box; a press anywhere else drags it.
 */
#include "app/ui/credits_dlg.h"

#include <wx/button.h>
#include <wx/event.h>
#include <wx/window.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "app/about_faces.h"
#include "app/credits_thread.h"
#include "app/ui/label.h"
#include "platform/modal_skinning.h"
#include "platform/paths.h"
#include "resources/resource_ids.h"

namespace {

// These are the face pictures' size in window units; the client area adds 44 below them for the
// buttons.
constexpr int kFaceWidth = 300, kFaceHeight = 380;

// The index is a roll line's font number. Heights are in pixels, and antialiasing is off so the
// roll's text has hard edges.
wxFont RollFont(int index) {
    switch (index) {
        case 1: return wxFont(wxFontInfo(wxSize(0, 22)).Family(wxFONTFAMILY_SWISS).Bold().AntiAliased(false));
        case 2: return wxFont(wxFontInfo(wxSize(0, 14)).Family(wxFONTFAMILY_ROMAN).Italic().AntiAliased(false));
        default: return wxFont(wxFontInfo(wxSize(0, 16)).Family(wxFONTFAMILY_SWISS).AntiAliased(false));
    }
}

}  // namespace

CCreditsDlg::CCreditsDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "About Quorvane", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP) {
    // The paint style is needed by wxAutoBufferedPaintDC in OnPaint, which clears the whole
    // background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    RegisterAboutFaceImages(GetProgramFolder());
    // The screen scale is read once; LoadFace passes it on to choose between the normal and the
    // double-size pictures.
    m_contentScale = GetContentScaleFactor();
    LoadFace(ids::IDR_PNG_ABOUT_FACE);
    SetClientSize(kFaceWidth, kFaceHeight + 44);
    m_lblNotice = new CLabel(this, 1064, wxString::FromUTF8("\xC2\xA9 Tarsk. All rights reserved."),
                             wxPoint(20, 120), wxSize(260, -1));
    m_lblVersion = new CLabel(this, 1070, "Product version 1.2 (build 1.2.0.1).", wxPoint(20, 150),
                              wxSize(260, -1));
    m_lblLibraries = new CLabel(this, 1015,
                                "This software uses libraries from the FFmpeg project under the LGPLv2.1.",
                                wxPoint(20, 180), wxSize(260, -1));
    m_lblLibraries->Wrap(260);
    for (CLabel* label : {m_lblNotice, m_lblVersion, m_lblLibraries}) {
        label->SetBkColor(*wxWHITE);
        label->SetTextColor(*wxBLACK);
    }
    auto* ok = new wxButton(this, wxID_OK, "OK", wxPoint(kFaceWidth - 90, kFaceHeight + 8));
    ok->SetDefault();
    m_btnCredits = new wxButton(this, 108, "&Credits", wxPoint(10, kFaceHeight + 8));
    m_btnCredits->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCreditsButton(); });

    Bind(wxEVT_PAINT, &CCreditsDlg::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CCreditsDlg::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CCreditsDlg::OnMouseMove, this);
    Bind(wxEVT_LEFT_UP, &CCreditsDlg::OnLeftUp, this);
    // Losing the capture ends the drag, so later mouse motion does not move the box.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_bDragging = false; });
    // The roll stops before the window goes, whichever way the box closes.
    Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
        // The check ignores destroy events that come from other windows.
        if (e.GetEventObject() == this) StopCreditsThread();
        e.Skip();
    });
    // The OK and Cancel buttons stop the roll first; Skip then lets the default handling end the
    // modal loop.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        StopCreditsThread();
        e.Skip();
    }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        StopCreditsThread();
        e.Skip();
    }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        StopCreditsThread();
        e.Skip();
    });
    CentreOnParent();
}

CCreditsDlg::~CCreditsDlg() { StopCreditsThread(); }

bool CCreditsDlg::IsCreditsRunning() const { return m_pCreditsThread && m_pCreditsThread->IsRunning(); }

// The labels are hidden on the credits face because the roll's view (10,10 to 290,370) covers
// them. Refresh followed by Update repaints at once, so the new face shows before the first frame
// arrives.
void CCreditsDlg::OnCreditsButton() {
    m_bShowCredits = !m_bShowCredits;
    if (m_bShowCredits) {
        for (CLabel* label : {m_lblNotice, m_lblVersion, m_lblLibraries}) label->Hide();
        LoadFace(ids::IDR_PNG_CREDITS_FACE);
        m_btnCredits->SetLabel("< &About");
        StartCreditsThread();
    } else {
        StopCreditsThread();
        LoadFace(ids::IDR_PNG_ABOUT_FACE);
        for (CLabel* label : {m_lblNotice, m_lblVersion, m_lblLibraries}) label->Show();
        m_btnCredits->SetLabel("&Credits");
    }
    Refresh();
    Update();
}

// Builds the lines for the view's height and measures each font on "Wy", which spans both ascender
// and descender. It then draws every line onto white at the face's pixel scale and returns the
// result as RGB bytes.
RgbImage CCreditsDlg::DrawRoll() const {
    std::vector<CreditLine> lines;
    for (const auto& text : BuildCreditLines(m_rcCredits.height)) lines.push_back(ParseCreditLine(text));
    std::array<wxFont, 3> fonts = {RollFont(0), RollFont(1), RollFont(2)};
    std::array<int, 3> heights{};
    // A memory DC needs a selected bitmap before it can measure text; a 1x1 bitmap is enough.
    wxBitmap probe(1, 1);
    {
        wxMemoryDC dc(probe);
        for (size_t i = 0; i < 3; ++i) {
            dc.SetFont(fonts[i]);
            heights[i] = dc.GetTextExtent("Wy").y;
        }
    }
    // The built-in roll has no bitmap lines; any other has none to show.
    const int height = std::max(1, GetTotalHeight(lines, heights, nullptr));
    const int width = m_rcCredits.width;
    // Drawn at the face picture's scale, in the view's own pixels.
    const int scale = m_nFacePixelScale;
    // With scale 2, width 280 and a total height of 1000, the bitmap is 560 x 2000. The user scale
    // lets the lines be laid out in view units.
    wxBitmap bmp(width * scale, height * scale, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetUserScale(scale, scale);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // The colour carries over, so a line with colour -1 keeps the previous line's colour.
        wxColour colour = *wxBLACK;
        int y = 0;
        for (const CreditLine& line : lines) {
            if (line.kind == CreditLine::Space) {
                y += line.space;
                continue;
            }
            // Line kinds other than space and text draw nothing and take no height.
            if (line.kind != CreditLine::Text) continue;
            const int h = heights[static_cast<size_t>(line.font)];
            if (line.colour >= 0) {
                const CreditsRgb c = CreditsColours()[static_cast<size_t>(line.colour)];
                colour = wxColour(c.r, c.g, c.b);
            }
            dc.SetFont(fonts[static_cast<size_t>(line.font)]);
            dc.SetTextForeground(colour);
            const wxString text = wxString::FromUTF8(line.text);
            dc.DrawLabel(text, wxRect(0, y, width, h), wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
            y += h;
        }
    }
    const wxImage image = bmp.ConvertToImage();
    RgbImage roll(image.GetWidth(), image.GetHeight());
    // Copies as many bytes as the roll's pixel buffer holds from wxImage's packed RGB data.
    std::copy(image.GetData(), image.GetData() + roll.pixels.size(), roll.pixels.begin());
    return roll;
}

// The pixel scale is set even when loading fails, so the roll and the frame size check still agree
// with the view. SetScaleFactor makes a double-size picture draw at the face's own size.
void CCreditsDlg::LoadFace(int id) {
    // A picture that cannot be loaded leaves the face white. On a scaled
    // screen the double-size picture keeps the face's size in the window.
    const AboutFacePicture picture = AboutFaceForScale(id, m_contentScale);
    m_nFacePixelScale = picture.pixelScale;
    if (m_bmpFace.Load(picture.id, "PNG")) m_bmpFace.m_pBitmap->SetScaleFactor(picture.pixelScale);
}

// The view is taken in picture pixels: with scale 2, the view 10,10,280,360 becomes 20,20,560,720.
// It is clipped to the picture, and the loops run inclusive to GetRight and GetBottom because
// those return the last pixel.
RgbImage CCreditsDlg::FaceUnderView() const {
    const int scale = m_nFacePixelScale;
    const wxRect view(m_rcCredits.GetPosition() * scale, m_rcCredits.GetSize() * scale);
    RgbImage background(view.width, view.height, 255);
    const wxBitmap* face = m_bmpFace;
    if (!face) return background;
    const wxRect area = view.Intersect(wxRect(0, 0, face->GetWidth(), face->GetHeight()));
    if (area.IsEmpty()) return background;
    const wxImage image = face->ConvertToImage();
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x)
            background.Set(x - view.x, y - view.y, {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)});
    return background;
}

void CCreditsDlg::StartCreditsThread() {
    // Stopping first means no more than one drawing thread ever runs.
    StopCreditsThread();
    // The roll darkens the credits face's own picture under the view.
    auto thread = std::make_unique<CCreditsThread>(FaceUnderView(), DrawRoll(),
                                                   [this](const RgbImage& frame) {
        {
            // This runs on the drawing thread, so the frame is copied under the mutex that OnPaint
            // also takes.
            std::lock_guard<std::mutex> lock(m_frameMutex);
            m_latestFrame = frame;
        }
        // One paint request at a time reaches the user-interface thread.
        if (!m_bFramePending.exchange(true)) CallAfter(&CCreditsDlg::OnFrameReady);
    }, m_nFacePixelScale);
    // The thread is kept only when it starts; otherwise it is freed here and IsCreditsRunning
    // stays false.
    if (thread->Start()) m_pCreditsThread = std::move(thread);
}

// The thread is stopped before it is freed, because its callback captures this.
void CCreditsDlg::StopCreditsThread() {
    if (!m_pCreditsThread) return;
    m_pCreditsThread->Stop();
    m_pCreditsThread.reset();
}

void CCreditsDlg::OnFrameReady() {
    // The flag is cleared before the refresh, so a frame that arrives during the repaint queues
    // another one.
    m_bFramePending = false;
    if (m_bShowCredits) RefreshRect(m_rcCredits, false);
}

void CCreditsDlg::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // The face is drawn with its mask; when there is no picture, the face stays white.
    if (const wxBitmap* face = m_bmpFace) dc.DrawBitmap(*face, 0, 0, true);
    if (!m_bShowCredits) return;
    RgbImage frame;
    {
        std::lock_guard<std::mutex> lock(m_frameMutex);
        frame = m_latestFrame;
    }
    const int scale = m_nFacePixelScale;
    // A frame of another size, or no frame yet, is skipped, and the face shows alone.
    if (frame.width != m_rcCredits.width * scale || frame.height != m_rcCredits.height * scale) return;
    wxImage image(frame.width, frame.height);
    std::copy(frame.pixels.begin(), frame.pixels.end(), image.GetData());
    // The bitmap's scale factor makes a double-size frame cover the view at its size in the
    // window.
    dc.DrawBitmap(wxBitmap(image, wxBITMAP_SCREEN_DEPTH, scale), m_rcCredits.GetTopLeft());
    ++m_nPaintedFrames;
}

void CCreditsDlg::OnLeftDown(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    // A press from 10 to 100 on both axes, which lies inside the credits view, ends the box with
    // OK.
    if (p.x >= 10 && p.x <= 100 && p.y >= 10 && p.y <= 100) {
        StopCreditsThread();
        EndModal(wxID_OK);
        return;
    }
    // Anywhere else the face drags the box.
    m_bDragging = true;
    // This is the cursor's offset from the window's origin in screen coordinates, kept for the
    // whole drag.
    m_dragStart = ClientToScreen(p) - GetPosition();
    CaptureMouse();
}

void CCreditsDlg::OnMouseMove(wxMouseEvent& event) {
    if (m_bDragging && event.Dragging()) Move(ClientToScreen(event.GetPosition()) - m_dragStart);
}

void CCreditsDlg::OnLeftUp(wxMouseEvent&) {
    if (!m_bDragging) return;
    m_bDragging = false;
    if (HasCapture()) ReleaseMouse();
}

// The dialog lives on the stack, and ShowModal runs between the two skinning bracket calls.
void ShowAboutBox(wxWindow* parent) {
    CCreditsDlg dlg(parent);
    BeginModalSkinning();
    dlg.ShowModal();
    EndModalSkinning();
}
