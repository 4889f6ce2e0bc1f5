/*
 * Builds the common frame of the update dialogs. The constructor adds a bold banner and an etched
 * line to a vertical body sizer, creates an empty horizontal button sizer, and sends Escape and
 * window close to the virtual OnCancel. Subclasses call AddText and AddButton in display order,
 * and then call FinishLayout exactly once. FinishLayout stacks the body, a separator and the
 * right-aligned button row, then sets the minimum size, fits and centres the dialog. TextWidth
 * derives one pixel width from the dialog font, and that width drives both text wrapping and the
 * minimum width.
 */
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

#include "app/ui/main_frame.h"
#include "app/ui/resource_icons.h"
#include "app/ui/wx_ids.h"
#include "resources/resource_ids.h"
#include "updater/ui/updater_dialogs.h"

CSoftwareUpdateDialog::CSoftwareUpdateDialog(wxWindow* parent, int dialogId, const char* banner)
    : wxDialog(parent, wxID_ANY, "Software Update", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX),
      m_nDialogId(dialogId) {
    // The name combines the id with a prefix; for example, dialogId 55152 gives
    // "SoftwareUpdate55152".
    SetName(wxString::Format("SoftwareUpdate%d", dialogId));
    {
        wxIcon icon;
        icon.CopyFromBitmap(ResourceBitmap(ids::IDI_MAINFRAME, 16));
        SetIcon(icon);
    }
    // These sizers are not attached to the dialog until FinishLayout wraps them in its top-level
    // sizer.
    m_body = new wxBoxSizer(wxVERTICAL);
    m_buttons = new wxBoxSizer(wxHORIZONTAL);
    // The banner across the top.
    auto* title = new wxStaticText(this, wxID_ANY, banner);
    title->SetFont(title->GetFont().Bold().Larger());
    m_body->Add(title, 0, wxALL, 8);
    m_body->Add(new wxStaticLine(this), 0, wxEXPAND);

    // Escape and the close button run OnCancel.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    // Only Escape is consumed here; every other key is skipped so that the focused control still
    // receives it.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE) OnCancel();
        else e.Skip();
    });
}

CMainFrame* CSoftwareUpdateDialog::Frame() const { return GetMainFrame(); }

int CSoftwareUpdateDialog::TextWidth() const { return ConvertDialogToPixels(wxSize(221, 0)).x; }

wxStaticText* CSoftwareUpdateDialog::AddText(const std::string& text, int id, int wrapWidth) {
    // A negative id gives wxID_ANY; any other id is translated through wxids::ToWx.
    auto* label = new wxStaticText(this, id < 0 ? wxID_ANY : wxids::ToWx(id), wxString::FromUTF8(text));
    // Any negative width falls back to TextWidth, not only the default of -1.
    if (wrapWidth < 0) wrapWidth = TextWidth();
    if (wrapWidth > 0) label->Wrap(wrapWidth);
    // Texts get margins only on the left, right and top, so the gap between consecutive texts
    // comes from the top margin.
    m_body->Add(label, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    return label;
}

wxButton* CSoftwareUpdateDialog::AddButton(int id, const char* label, std::function<void()> handler,
                                           bool enabled, bool isDefault, bool bold) {
    auto* button = new wxButton(this, wxids::ToWx(id), wxString::FromUTF8(label));
    // With a null handler nothing is bound, which suits the disabled placeholder buttons.
    if (handler) button->Bind(wxEVT_BUTTON, [handler](wxCommandEvent&) { handler(); });
    button->Enable(enabled);
    if (bold) button->SetFont(button->GetFont().Bold());
    if (isDefault) button->SetDefault();
    m_buttons->Add(button, 0, wxALL, 4);
    return button;
}

void CSoftwareUpdateDialog::FinishLayout() {
    auto* all = new wxBoxSizer(wxVERTICAL);
    // The body has proportion 1, so it takes any extra height and the button row stays at the
    // bottom.
    all->Add(m_body, 1, wxEXPAND);
    all->AddSpacer(12);
    all->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    all->Add(m_buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizer(all);
    // The width is the larger of 440 and the text width plus 80; for example, a TextWidth of 400
    // gives a minimum width of 480.
    SetMinClientSize(wxSize(std::max(440, TextWidth() + 80), 300));
    Fit();
    CentreOnScreen();
    // GTK measures a text in a font set on it (the bold banner, reason and
    // button) only once the dialog is shown: measured again then, before
    // the window manager maps it, so that nothing below them is squeezed.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        // Skipping the event lets show handlers that subclasses bind still run.
        e.Skip();
        if (!e.IsShown()) return;
        for (wxWindow* child : GetChildren()) child->InvalidateBestSize();
        const wxSize before = GetSize();
        Fit();
        // The dialog is recentred only when its size changed, so an unchanged dialog keeps its
        // current position each time it is shown.
        if (GetSize() != before) CentreOnScreen();
    });
}
