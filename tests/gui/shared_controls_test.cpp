// The small controls the dialogs embed: picture holders, the Enter-moves-on
// edit, the hyperlink and the coloured label.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>
#include <wx/wfstream.h>

#include "app/ui/gdi_plus_bitmap.h"
#include "app/ui/label.h"
#include "app/ui/mis_edit.h"
#include "app/ui/mis_xt_hyper_link.h"
#include "resources/image_resources.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// The image is filled with one colour and encoded as PNG in memory. A failed encode is reported
// through EXPECT, and the bytes are copied out at the stream's size.
std::vector<unsigned char> PngBytes(int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 10, 200, 30);
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

// A failed load after a good one must drop the earlier bitmap rather than keep it.
TEST(SharedControls, BitmapHolderReleasesWhatItHeldOnEveryLoad) {
    TempDir dir;
    const auto png = PngBytes(7, 5);
    const std::string good = dir.write("pic.png", std::string(png.begin(), png.end()));
    const std::string notAPicture = dir.write("text.png", "not a picture");

    CGdiPlusBitmap holder;
    EXPECT_FALSE(holder.Load(dir.file("missing.png")));
    // The holder converts to a pointer to its bitmap, which is null while it holds nothing.
    EXPECT_EQ(static_cast<const wxBitmap*>(holder), nullptr);
    ASSERT_TRUE(holder.Load(good));
    ASSERT_NE(static_cast<const wxBitmap*>(holder), nullptr);
    // 7 by 5 is the size PngBytes encoded.
    EXPECT_EQ(holder.m_pBitmap->GetSize(), wxSize(7, 5));
    EXPECT_FALSE(holder.Load(notAPicture));
    EXPECT_EQ(holder.m_pBitmap, nullptr);
}

TEST(SharedControls, ResourceHolderKeepsOneCopyOfTheBytesOnlyWhileItHoldsAPicture) {
    const auto png = PngBytes(4, 3);
    // Id 35004 holds a real PNG and 35005 holds four bytes that decode to nothing. Id 35999 is
    // never registered.
    AddImageResource(35004, "PNG", png);
    AddImageResource(35005, "PNG", {1, 2, 3, 4});

    CGdiPlusBitmapResource holder;
    EXPECT_FALSE(holder.Load(35999, "PNG"));
    EXPECT_TRUE(holder.m_hBuffer.empty());
    // The type name "png" in lower case is expected to find the resource registered as "PNG".
    ASSERT_TRUE(holder.Load(35004, "png"));
    ASSERT_TRUE(holder.Load(35004, "PNG"));  // loading again replaces, not adds
    // After two loads the buffer equals the PNG bytes once, not twice over.
    EXPECT_EQ(holder.m_hBuffer, png);
    EXPECT_EQ(holder.m_pBitmap->GetSize(), wxSize(4, 3));
    EXPECT_FALSE(holder.Load(35005, "PNG"));  // bytes that are no picture
    // A failed decode empties both the copied bytes and the bitmap.
    EXPECT_TRUE(holder.m_hBuffer.empty());
    EXPECT_EQ(holder.m_pBitmap, nullptr);
}

TEST(SharedControls, EnterInTheEditMovesToTheNextControlAndLeavesTheDialogOpen) {
    ASSERT_TRUE(StartWindowManager());
    wxDialog dialog(nullptr, wxID_ANY, "Options");
    auto* edit = new CMisEdit(&dialog, wxID_ANY, "75");
    auto* next = new wxTextCtrl(&dialog, wxID_ANY, "5");
    auto* ok = new wxButton(&dialog, wxID_OK, "OK");
    // Making OK the default means an Enter that reached the dialog's default handling would press
    // it and raise okPressed.
    ok->SetDefault();
    int okPressed = 0;
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++okPressed; }, wxID_OK);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (wxWindow* w : {static_cast<wxWindow*>(edit), static_cast<wxWindow*>(next), static_cast<wxWindow*>(ok)})
        sizer->Add(w);
    dialog.SetSizerAndFit(sizer);
    dialog.Show();
    ASSERT_TRUE(PumpUntil([&] { return dialog.IsShownOnScreen() && dialog.IsActive(); }));

    wxUIActionSimulator sim;
    const struct {
        int modifiers;
        bool moves;
    } cases[] = {{wxMOD_NONE, true}, {wxMOD_SHIFT, true}, {wxMOD_ALT, false}};
    for (const auto& c : cases) {
        // The focus is reset for each case because the previous case may have moved it to the next
        // field.
        edit->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; })) << c.modifiers;
        sim.Char(WXK_RETURN, c.modifiers);
        PumpFor(200ms);
        EXPECT_EQ(wxWindow::FindFocus() == next, c.moves) << c.modifiers;
        EXPECT_EQ(okPressed, 0) << c.modifiers;
        EXPECT_TRUE(dialog.IsShown());
    }
    // No Enter may have changed the edit's text.
    EXPECT_EQ(edit->GetValue(), "75");
    dialog.Destroy();
}

// The desktop's web browser is a stand-in that records what it was asked
// to open; a real click on the link reaches it through the desktop's
// default-program lookup, as a user's click does.
TEST(SharedControls, HyperlinkOpensItsAddressOnceAndCountsAsVisited) {
    ASSERT_TRUE(StartWindowManager());
    // These are the test environment's own folders; the desktop entry and default-handler list are
    // written into them.
    const std::string dataHome = std::getenv("XDG_DATA_HOME"), configHome = std::getenv("XDG_CONFIG_HOME");
    TempDir dir;
    const std::string log = dir.file("opened.log");
    const std::string browser = dir.write("browser.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log + "'\n");
    ASSERT_EQ(::chmod(browser.c_str(), 0755), 0);
    std::filesystem::create_directories(dataHome + "/applications");
    std::ofstream(dataHome + "/applications/qvtest-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Browser\nExec=" << browser << " %u\n";
    // Both http and https are pointed at the recording script, whichever the link uses.
    std::ofstream(configHome + "/mimeapps.list") << "[Default Applications]\n"
                                                    "x-scheme-handler/http=qvtest-browser.desktop\n"
                                                    "x-scheme-handler/https=qvtest-browser.desktop\n";

    wxFrame frame(nullptr, wxID_ANY, "links", wxDefaultPosition, wxSize(400, 200));
    auto* link = new CMisXTHyperLink(&frame, wxID_ANY, "Find more skins online", "https://example.org/skins",
                                     wxPoint(20, 20));
    frame.Show();
    ASSERT_TRUE(PumpUntil([&] { return link->IsShownOnScreen() && frame.IsActive(); }));
    PumpFor(200ms);
    EXPECT_FALSE(link->GetVisited());
    // The click lands ten pixels in from the left at half the link's height.
    ClickAt(link, wxPoint(10, link->GetSize().y / 2));
    ASSERT_TRUE(PumpUntil([&] { return !ReadFile(log).empty(); }, 10s)) << "the browser was not started";
    // Waiting a further second lets a duplicate opening append a second line, which the exact
    // comparison would catch.
    PumpFor(1s);  // a second opening would arrive by now
    EXPECT_EQ(ReadFile(log), "https://example.org/skins\n");
    EXPECT_TRUE(link->GetVisited());
}

TEST(SharedControls, LabelPaintsItsWholeRectangleInItsBackground) {
    wxFrame frame(nullptr, wxID_ANY, "labels");
    frame.SetBackgroundColour(wxColour(128, 128, 128));
    auto* label = new CLabel(&frame, wxID_ANY, "Version 1.2", wxPoint(10, 10), wxSize(160, 40));
    label->SetBkColor(*wxWHITE);
    label->SetTextColor(*wxBLACK);
    frame.Show();
    PumpFor(100ms);

    const wxSize size = label->GetClientSize();
    wxBitmap bitmap(size);
    {
        // The bitmap is cleared to red first, so any pixel the label does not paint stays red and
        // fails the white test.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
        label->Draw(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    int dark = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const bool white = image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
            // The edges (the text starts at the left one) are background.
            if (y == 0 || x == size.x - 1 || y == size.y - 1) {
                EXPECT_TRUE(white) << x << "," << y;
            }
            // Red below 100 counts only dark text pixels, since both the white background and the
            // red fill have red at 255.
            if (image.GetRed(x, y) < 100) ++dark;
        }
    EXPECT_GT(dark, 10);  // the text is there, in black
}

// A left-down at (5,6) in the label's coordinates is sent straight to the label. The panel must
// get it once, at the label's position plus (5,6).
TEST(SharedControls, LabelWithoutNotifyPassesClicksToItsParent) {
    wxFrame frame(nullptr, wxID_ANY, "labels");
    auto* panel = new wxPanel(&frame);
    auto* label = new CLabel(panel, wxID_ANY, "https://example.org/", wxPoint(20, 30), wxSize(100, 20));
    wxPoint clickedAt;
    int clicks = 0;
    panel->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& e) {
        ++clicks;
        clickedAt = e.GetPosition();
    });
    frame.Show();
    PumpFor(100ms);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(5, 6));
    down.SetEventObject(label);
    label->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clickedAt, label->GetPosition() + wxPoint(5, 6));
}
