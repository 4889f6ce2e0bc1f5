/*
 * Builds the FFmpeg warning dialog with a bold heading and two texts from the caller. It also
 * shows a link to the maker's download page and a single Exit button, stacked in one sizer.
 */
#include "app/ui/ffmpeg_warning.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/maker_server.h"
#include "platform/shell_open.h"
#include "resources/resource_ids.h"

wxString FfmpegWarningText1(const wxString& appTitle) {
    // The "\n" forces the line break inside the label.
    return appTitle +
           " uses the award winning FFmpeg video and audio libraries \nto convert your videos and music "
           "with superior quality and speed.";
}

wxString FfmpegWarningText2(const wxString& appTitle) {
    return "Once FFmpeg is downloaded, you will be able to proceed and use all the features \nand benefits of " +
           appTitle + ".";
}

CFfmpegWarning::CFfmpegWarning(wxWindow* parent, const wxString& text1, const wxString& text2)
    : wxDialog(parent, ids::IDD_FFMPEG_WARNING, "FFmpeg Video Libraries") {
    auto* top = new wxBoxSizer(wxVERTICAL);
    const auto add = [&](wxWindow* w) { top->Add(w, 0, wxLEFT | wxRIGHT | wxTOP, 12); };
    auto* heading = new wxStaticText(this, wxID_ANY, "FFmpeg was not found on this computer.");
    heading->SetFont(heading->GetFont().Bold());
    add(heading);
    add(new wxStaticText(this, ids::IDC_FFMPEG_TEXT1, text1));
    add(new wxStaticText(this, ids::IDC_FFMPEG_TEXT2, text2));
    add(new wxStaticText(this, wxID_ANY,
                         "FFmpeg is free, fast and easy to download. For the quick step guide, please visit"));
    // The same page is both the label and the target. Because the handler opens it through
    // OpenWebPage and does not skip the event, wxHyperlinkCtrl's own default opening does not also
    // run.
    const std::string page = MakerServerUrl(makerserver::kFfmpegPage);
    auto* link = new wxHyperlinkCtrl(this, ids::IDC_FFMPEG_LINK, wxString::FromUTF8(page), wxString::FromUTF8(page));
    link->Bind(wxEVT_HYPERLINK, [page](wxHyperlinkEvent&) { OpenWebPage(page); });
    add(link);
    // The button uses wxID_CANCEL, so Escape and closing the box end it the same way the button
    // does.
    auto* exitButton = new wxButton(this, wxID_CANCEL, "Exit Application");
    top->Add(exitButton, 0, wxALIGN_RIGHT | wxALL, 12);
    SetEscapeId(wxID_CANCEL);
    // The one button is the default one: Enter takes it, not the link.
    SetAffirmativeId(wxID_CANCEL);
    exitButton->SetDefault();
    exitButton->SetFocus();
    // The sizer fits the dialog only after all controls have been added.
    SetSizerAndFit(top);
    CentreOnScreen();
}
