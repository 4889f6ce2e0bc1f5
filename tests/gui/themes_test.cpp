// The look of the main window: theme and colour commands, custom skins and
// the transparency toggle, on the program as it starts.
#include <gtest/gtest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/aui/framemanager.h>
#include <wx/aui/dockart.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include "app/settings.h"
#include "app/ui/gui_explorer_app.h"
#include "app/ui/main_frame.h"
#include "app/ui/skin_manager.h"
#include "platform/process.h"
#include "platform/profile_store.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using namespace testsupport;

namespace {

// Command ids handed to OnThemeCommand and OnRibbonStyleCommand; the tests loop over every integer
// from kDefault to kRibbon and from kAqua to kWhite, so each pair bounds a contiguous range of
// ids.
constexpr int kDefault = 32792, kOffice2003 = 32794, kOffice2007 = 32797, kRibbon = 32798;
constexpr int kAqua = 32806, kBlack = 32807, kWhite = 32811;


// The mean colour of what the screen shows of a window (read back from the
// X server's root window, which holds what Xvfb displays).
wxColour MeanScreenColour(wxWindow* window) {
    // Lets pending paints reach the screen before the capture; without it the pixels could still
    // show the previous look.
    PumpFor(std::chrono::milliseconds(300));
    const wxRect r(window->GetScreenPosition(), window->GetSize());
    // Reads from the root window rather than the widget, so the result is what the display
    // actually shows; a null capture yields wxNullColour, which callers test with IsOk.
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
    if (!shot) return wxNullColour;
    const int channels = gdk_pixbuf_get_n_channels(shot), stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    long sum[3] = {0, 0, 0};
    const int w = gdk_pixbuf_get_width(shot), h = gdk_pixbuf_get_height(shot);
    // Rows are indexed by the row stride because pixbuf rows may be padded; only the first three
    // channels are summed, so an alpha channel is ignored. A 1024x600 capture sums to at most
    // about 157 million per channel, well within a long.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) sum[c] += pixels[y * stride + x * channels + c];
    g_object_unref(shot);
    const long n = static_cast<long>(w) * h;
    // A zero-area capture returns wxNullColour instead of dividing by zero.
    return n ? wxColour(sum[0] / n, sum[1] / n, sum[2] / n) : wxNullColour;
}

// Sum of absolute channel differences, from 0 to 765; pure red against pure green gives 255 + 255
// + 0 = 510.
int Distance(const wxColour& a, const wxColour& b) {
    return std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) + std::abs(a.Blue() - b.Blue());
}

wxColour CaptionColour(CMainFrame* frame) {
    // The colour the pane manager's art provider paints active captions with, compared below
    // against the shipped colour files.
    return frame->m_paneManager.GetArtProvider()->GetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR);
}

std::string SkinFolder() { return BuildDir() + "/Styles/"; }

// "caption_active_bg" of a shipped colour file.
wxColour ShippedCaptionColour(const std::string& file) {
    const auto colours = LoadColourFile(SkinFolder() + file);
    // A missing file or key gives wxNullColour, which compares unequal to any real caption colour,
    // so the expectation fails instead of passing vacuously.
    if (!colours || !colours->count("caption_active_bg")) return wxNullColour;
    return wxColour(wxString(colours->at("caption_active_bg")));
}

}  // namespace

TEST(Themes, ThemeCommandStoresThemeColourAndSkinFlagAtOnce) {
    TempDir dir;
    // Stores a custom skin before the start so the program comes up with it on; the theme command
    // below must then switch it off.
    const std::string skin = dir.write("Mine.cjstyles", "toolbar { background-color: #ff0000; }\n");
    AppProfile().WriteProfileInt("MainFrame", "ThemesSkin", 1);
    AppProfile().WriteProfileString("MainFrame", "ThemesLastSkinPath", skin);
    AppProfile().WriteProfileInt("MainFrame", "RibbonStyle", kAqua);
    AppProfile().Flush();
    DialogAnswerer answer([](wxDialog*) { return wxID_OK; });
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(g_bThemesSkin);
    EXPECT_EQ(SkinManager().SkinPath(), skin);

    // One theme command writes Theme, keeps RibbonStyle and clears ThemesSkin; a fresh
    // CProfileStore reads the file again, proving the values reached the disk and not only memory.
    frame->OnThemeCommand(kOffice2003);
    {
        CProfileStore stored(AppProfile().Path());
        EXPECT_EQ(stored.GetProfileInt("MainFrame", "Theme", -1), 2);
        EXPECT_EQ(stored.GetProfileInt("MainFrame", "RibbonStyle", -1), kAqua);
        EXPECT_EQ(stored.GetProfileInt("MainFrame", "ThemesSkin", -1), 0);
    }
    EXPECT_EQ(SkinManager().SkinPath(), SkinFolder() + "Office2007.cjstyles");

    // Tools, Theme, Default: the Ribbon theme in Black, with its check marks.
    frame->OnThemeCommand(kDefault);
    // Default also switches the colour style to Black.
    EXPECT_EQ(g_nRibbonStyle, kBlack);
    // Exactly one item of each range is checked: kRibbon among the themes and kBlack among the
    // styles.
    for (int id = kDefault; id <= kRibbon; ++id) EXPECT_EQ(frame->IsThemeCommandChecked(id), id == kRibbon) << id;
    for (int id = kAqua; id <= kWhite; ++id) EXPECT_EQ(frame->IsRibbonStyleCommandChecked(id), id == kBlack) << id;
    CProfileStore stored(AppProfile().Path());
    EXPECT_EQ(stored.GetProfileInt("MainFrame", "Theme", -1), 6);
    EXPECT_EQ(stored.GetProfileInt("MainFrame", "RibbonStyle", -1), kBlack);
    frame->Destroy();
}

TEST(Themes, TwoThemesLookDifferentOnScreen) {
    DialogAnswerer answer([](wxDialog*) { return wxID_OK; });
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);

    frame->OnThemeCommand(kDefault);  // Vista skin, dark colours
    const wxColour ribbonBar = MeanScreenColour(frame->GetToolBar());
    EXPECT_EQ(CaptionColour(frame), ShippedCaptionColour("NormalBlack2.ini"));

    frame->OnThemeCommand(kOffice2003);  // Office 2007 skin, blue colours
    const wxColour officeBar = MeanScreenColour(frame->GetToolBar());
    EXPECT_EQ(CaptionColour(frame), ShippedCaptionColour("NormalBlue.ini"));

    // Asserted after both captures so that a failed capture stops the test before the colour
    // arithmetic.
    ASSERT_TRUE(ribbonBar.IsOk() && officeBar.IsOk());
    EXPECT_GT(Distance(ribbonBar, officeBar), 150) << ribbonBar.GetAsString(wxC2S_HTML_SYNTAX) << " vs "
                                                   << officeBar.GetAsString(wxC2S_HTML_SYNTAX);
    // The dark look must also be darker overall, comparing the sum of the three channels.
    EXPECT_LT(ribbonBar.Red() + ribbonBar.Green() + ribbonBar.Blue(), officeBar.Red() + officeBar.Green() + officeBar.Blue());

    // Office 2007 in White has no skin: the panes take the silver built-in colours.
    frame->OnRibbonStyleCommand(kWhite);
    // The style is set before the theme, so the theme command sees White.
    frame->OnThemeCommand(kOffice2007);
    EXPECT_EQ(SkinManager().SkinPath(), "");
    EXPECT_EQ(CaptionColour(frame), ShippedCaptionColour("OFFICE2007SILVER.INI"));
    frame->Destroy();
}

TEST(Themes, CustomSkinIsRememberedOnlyForSkinFileTypesAndABrokenOneChangesNothing) {
    AppProfile().WriteProfileInt("MainFrame", "Startup", 0);  // no welcome dialog at start
    DialogAnswerer answer([](wxDialog*) { return wxID_OK; });
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    TempDir dir;
    // The upper-case extension checks that a skin file type is recognised regardless of case.
    const std::string red = dir.write("Red.CJSTYLES", "toolbar { background-image: none; background-color: #ff0000; }\n");
    const std::string green = dir.write("Green.css", "toolbar { background-image: none; background-color: #00ff00; }\n");
    // Its first rule is sound: applying part of a broken sheet would show blue.
    const std::string broken = dir.write("Broken.cjstyles",
                                         "toolbar { background-image: none; background-color: #0000ff; }\n"
                                         "window { color: ; {{ }\n");

    // Loading a skin file sets the skin flag, the last name (the file's stem), the last path and
    // Theme 3.
    frame->LoadSkinFile(wxString::FromUTF8(red));
    EXPECT_TRUE(g_bThemesSkin);
    EXPECT_EQ(g_strThemesLastSkinName, "Red");
    EXPECT_EQ(g_strThemesLastSkinPath, red);
    EXPECT_EQ(g_nTheme, 3);
    const wxColour redBar = MeanScreenColour(frame->GetToolBar());
    EXPECT_GT(redBar.Red(), 150);
    EXPECT_LT(redBar.Green(), 100);

    // While the custom skin is on, no item is checked and a colour changes
    // only the built-in colours.
    for (int id = kDefault; id <= kRibbon; ++id) EXPECT_FALSE(frame->IsThemeCommandChecked(id)) << id;
    for (int id = kAqua; id <= kWhite; ++id) EXPECT_FALSE(frame->IsRibbonStyleCommandChecked(id)) << id;
    // While a custom skin is on, a style command changes only the caption colours; the skin path
    // and flag stay.
    frame->OnRibbonStyleCommand(kAqua);
    EXPECT_EQ(SkinManager().SkinPath(), red);
    EXPECT_EQ(CaptionColour(frame), ShippedCaptionColour("OFFICE2007AQUA.INI"));
    EXPECT_TRUE(g_bThemesSkin);

    // Another file type is shown but not remembered.
    frame->LoadSkinFile(wxString::FromUTF8(green));
    EXPECT_EQ(SkinManager().SkinPath(), green);
    // The .css file is shown, but the remembered path stays Red's.
    EXPECT_EQ(g_strThemesLastSkinPath, red);
    const wxColour greenBar = MeanScreenColour(frame->GetToolBar());
    EXPECT_GT(greenBar.Green(), 150);
    EXPECT_LT(greenBar.Red(), 100);

    // A skin that does not parse changes nothing: what stays is the look
    // under it, the remembered skin that the theme 3 brought back.
    frame->LoadSkinFile(wxString::FromUTF8(broken));
    // After the broken sheet is refused, the remembered red skin is back rather than the green one
    // shown just before, and the bar reads within 10 of the earlier red.
    EXPECT_EQ(SkinManager().SkinPath(), red);
    EXPECT_LT(Distance(MeanScreenColour(frame->GetToolBar()), redBar), 10);
    // No dialog was answered, so the refusal showed no message box.
    EXPECT_TRUE(answer.titles().empty());
    frame->Destroy();
}

TEST(Themes, StoredLookIsAppliedBeforeTheMainWindowExists) {
    AppProfile().WriteProfileInt("MainFrame", "Theme", 4);
    // Runs with no main window; true means the stored look was applied.
    EXPECT_TRUE(ApplyStoredLookForWarning());
    EXPECT_EQ(SkinManager().SkinPath(), SkinFolder() + "Office2007.cjstyles");
    EXPECT_EQ(SkinManager().Colour("caption_active_bg"), ShippedCaptionColour("NormalLightBlue.ini"));

    // A stored custom skin that is gone leaves that look.
    AppProfile().WriteProfileInt("MainFrame", "ThemesSkin", 1);
    AppProfile().WriteProfileString("MainFrame", "ThemesLastSkinPath", "/nonexistent/Gone.cjstyles");
    // A stored skin that is gone returns false, and the skin the previous call applied stays.
    EXPECT_FALSE(ApplyStoredLookForWarning());
    EXPECT_EQ(SkinManager().SkinPath(), SkinFolder() + "Office2007.cjstyles");
}

namespace {
// _NET_WM_WINDOW_OPACITY of the frame's X window as xprop prints it, or empty.
std::string WindowOpacity(wxWindow* frame) {
    // The frame must be realized, since its GdkWindow is taken from the widget.
    GdkWindow* window = gtk_widget_get_window(frame->GetHandle());
    const std::string xid = std::to_string(GDK_WINDOW_XID(window));
    SpawnOptions options;
    options.stdoutTo = OutputTo::Pipe;
    options.stderrTo = OutputTo::Null;
    ChildProcess xprop = SpawnProcess(FindSystemTool("xprop"), {"-id", xid, "_NET_WM_WINDOW_OPACITY"}, options);
    std::string out;
    xprop.ReadOutput(&out, nullptr);
    xprop.Wait();
    const size_t eq = out.find("= ");
    // Takes the text after "= " up to the line end; without a newline, substr takes the rest of
    // the output.
    return eq == std::string::npos ? std::string() : out.substr(eq + 2, out.find_first_of("\n", eq) - eq - 2);
}
}  // namespace

TEST(Themes, ToggleTransparencyFlipsTheFlagAndTheWindowsOpacity) {
    // The test needs xcompmgr running; it is signalled and waited for at the end.
    const std::string compositor = FindSystemTool("xcompmgr");
    ASSERT_FALSE(compositor.empty()) << "xcompmgr is not installed";
    SpawnOptions quiet;
    quiet.stdoutTo = quiet.stderrTo = OutputTo::Null;
    ChildProcess xcompmgr = SpawnProcess(compositor, {}, quiet);
    ASSERT_TRUE(xcompmgr.Started());
    DialogAnswerer answer([](wxDialog*) { return wxID_OK; });
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    // Set before the toggle, which reads it.
    g_nCloakingTransparencyValue = 75;
    ASSERT_FALSE(g_bCloakingDeviceEnable);

    frame->OnToggleTransparency();
    EXPECT_TRUE(g_bCloakingDeviceEnable);
    // Alpha 64 of 255, scaled to 32 bits.
    const std::string expected = std::to_string(static_cast<unsigned long>(64.0 / 255.0 * 0xffffffffUL));
    // Polled for up to five seconds, since the property may not be on the window at once.
    EXPECT_TRUE(PumpUntil([&] {
        const std::string v = WindowOpacity(frame);
        return !v.empty() && std::abs(std::stod(v) - std::stod(expected)) < 0x10000;
    }, std::chrono::seconds(5)))
        << WindowOpacity(frame) << " expected about " << expected;

    frame->OnToggleTransparency();
    EXPECT_FALSE(g_bCloakingDeviceEnable);
    EXPECT_TRUE(PumpUntil([&] {
        const std::string v = WindowOpacity(frame);
        // Off is accepted either as the property removed or as 4294967295 (0xffffffff), full
        // opacity.
        return v.empty() || v == "4294967295";
    }, std::chrono::seconds(5)))
        << WindowOpacity(frame);
    frame->Destroy();
    xcompmgr.Signal(SIGTERM);
    xcompmgr.Wait(std::chrono::seconds(5));
}
