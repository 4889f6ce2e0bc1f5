/*
 * Builds two kinds of prompt dialog from fixed layouts in dialog units: mode notices with a single
 * OK button, and drop confirmations with OK and Cancel. Both kinds place their texts through Text
 * and their icon and bold heading through MakeHeading. Each ties its "Always show" check box to a
 * global flag. A notice copies the box into g_bShowTogglePrompt when it closes, while a drop
 * prompt writes the box into its bound setting on each click. The four subclasses only choose the
 * heading, the wording and, for drop prompts, the bound global.
 */
#include "explorer/ui/mode_prompt_dlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "app/settings.h"
#include "app/ui/wx_ids.h"
#include "explorer/prompt_layout.h"

#include <algorithm>

namespace {
constexpr int kHeadingId = 56027;
constexpr int kCheckId = 41029;
constexpr int kMessageId = 1028;
constexpr int kQuestionId = 57922;
const char* kAlways = "&Always show this messsage.";

// Position and size are in dialog units, converted with the parent's font, so the layout grows
// with the system font.
wxStaticText* Text(wxWindow* parent, int id, const wxString& text, int x, int y, int w, int h) {
    return new wxStaticText(parent, wxids::ToWx(id), text, parent->ConvertDialogToPixels(wxPoint(x, y)),
                            parent->ConvertDialogToPixels(wxSize(w, h)));
}

// A zero iconKind gives the question icon (used by the notices); any other value gives the
// information icon (used by the drop prompts).
void MakeHeading(wxWindow* parent, const wxString& heading, int iconKind) {
    new wxStaticBitmap(parent, wxID_ANY,
                       wxArtProvider::GetBitmap(iconKind ? wxART_INFORMATION : wxART_QUESTION, wxART_MESSAGE_BOX),
                       parent->ConvertDialogToPixels(wxPoint(9, 9)), parent->ConvertDialogToPixels(wxSize(20, 20)));
    wxStaticText* h = Text(parent, kHeadingId, heading, 40, 17, 220, 8);
    wxFont bold = h->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    bold.SetFamily(wxFONTFAMILY_SWISS);
    h->SetFont(bold);
}
}  // namespace

CModeNoticeDlg::CModeNoticeDlg(wxWindow* parent, const wxString& heading, const wxString& line1, const wxString& line2)
    : wxDialog(parent, wxID_ANY, "Quorvane") {
    SetClientSize(ConvertDialogToPixels(wxSize(267, 113)));
    MakeHeading(this, heading, 0);
    Text(this, wxID_ANY, line1, 40, 34, 220, 19)->Wrap(ConvertDialogToPixels(wxSize(220, 0)).x);
    Text(this, wxID_ANY, line2, 40, 57, 220, 8);
    m_check = new wxCheckBox(this, wxids::ToWx(kCheckId), kAlways, ConvertDialogToPixels(wxPoint(40, 73)),
                             ConvertDialogToPixels(wxSize(220, 10)));
    auto* ok = new wxButton(this, wxID_OK, "OK", ConvertDialogToPixels(wxPoint(109, 92)), ConvertDialogToPixels(wxSize(50, 14)));
    ok->SetDefault();
    // OK, the close box and Esc all go through OnClose, so the check box is stored however the
    // notice ends. Only OK returns wxID_OK.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClose(wxID_OK); }, wxID_OK);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnClose(wxID_CANCEL); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE) OnClose(wxID_CANCEL);
        else e.Skip();
    });
    CentreOnScreen();
}

int CModeNoticeDlg::ShowModal() {
    // With the global off the notice is never shown, and the caller sees wxID_OK as if it had been
    // pressed.
    if (!g_bShowTogglePrompt) return wxID_OK;
    m_bShowPrompt = g_bShowTogglePrompt;
    m_check->SetValue(m_bShowPrompt);
    return wxDialog::ShowModal();
}

void CModeNoticeDlg::OnClose(int id) {
    // One flag serves both notices, so unticking the box in either one silences both.
    m_bShowPrompt = m_check->GetValue();
    g_bShowTogglePrompt = m_bShowPrompt;
    EndModal(id);
}

CConvertEnabledPromptDlg::CConvertEnabledPromptDlg(wxWindow* parent)
    : CModeNoticeDlg(parent, "Convert Media File(s)",
                     "You are now in Video Conversion Mode, which enables videos to be converted by drag and drop.",
                     "Press F3 at any time to return to File Management Mode.") {}

CConvertDisabledPromptDlg::CConvertDisabledPromptDlg(wxWindow* parent)
    : CModeNoticeDlg(parent, "File Management",
                     "You are now in File Management Mode, which displays all files and folders on your computer "
                     "just like Windows Explorer.",
                     "Press F3 at any time to return to Video Conversion Mode.") {}

CDropPromptDlg::CDropPromptDlg(wxWindow* parent, const wxString& heading, bool& setting)
    : wxDialog(parent, wxID_ANY, "Quorvane"), m_setting(setting) {
    SetClientSize(ConvertDialogToPixels(wxSize(267, 113)));
    MakeHeading(this, heading, 1);
    m_message = Text(this, kMessageId, "", 40, 34, 220, 29);
    m_question = Text(this, kQuestionId, "Are you sure?", 40, 66, 220, 8);
    m_chkShowAgain = new wxCheckBox(this, wxids::ToWx(kCheckId), kAlways, ConvertDialogToPixels(wxPoint(40, 80)),
                                    ConvertDialogToPixels(wxSize(220, 10)));
    m_ok = new wxButton(this, wxID_OK, "OK", ConvertDialogToPixels(wxPoint(155, 94)), ConvertDialogToPixels(wxSize(50, 14)));
    m_cancel = new wxButton(this, wxID_CANCEL, "Cancel", ConvertDialogToPixels(wxPoint(210, 94)),
                            ConvertDialogToPixels(wxSize(50, 14)));
    m_ok->SetDefault();
    // The bound global changes on the click itself, even if the user then presses Cancel.
    m_chkShowAgain->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { m_setting = e.IsChecked(); });
}

int CDropPromptDlg::ShowModal() {
    const PromptLayout l = LayoutPromptMessage(m_strMessage);
    m_chkShowAgain->SetValue(m_setting);
    m_message->SetLabel(wxString::FromUTF8(l.text));
    // The layout's sizes, grown where this font needs more: every line of
    // the message shows, and the question and the rest stay below it.
    const wxSize text = m_message->GetBestSize();
    const wxPoint at = m_message->GetPosition();
    // The message keeps at least the layout's size and takes the text's best size where that is
    // larger.
    const int messageWidth = std::max(l.messageWidth, text.x);
    const int messageHeight = std::max(l.messageHeight, text.y);
    // down moves the question, check box and buttons so that the question starts 10 pixels below
    // the message. For example, a message at y 50 and 60 high, with questionY 100, gives down 20.
    // wider does the same for the right edge with a 20-pixel margin and shifts the buttons right.
    const int down = std::max(0, at.y + messageHeight + 10 - l.questionY);
    const int wider = std::max(0, at.x + messageWidth + 20 - l.dialogWidth);
    SetSize(wxSize(l.dialogWidth + wider, l.dialogHeight + down));
    m_message->SetSize(wxSize(messageWidth, messageHeight));
    m_question->Move(l.questionX, l.questionY + down);
    m_chkShowAgain->Move(l.checkX, l.checkY + down);
    m_ok->Move(l.okX + wider, l.buttonsY + down);
    m_cancel->Move(l.cancelX + wider, l.buttonsY + down);
    // The buttons inside the client area, with a margin, whatever the frame takes.
    const wxSize need(m_cancel->GetRect().GetRight() + 12, m_ok->GetRect().GetBottom() + 12);
    wxSize client = GetClientSize();
    // The client area is only ever grown here, never shrunk below what SetSize gave.
    if (client.x < need.x || client.y < need.y) {
        client.IncTo(need);
        SetClientSize(client);
    }
    CentreOnScreen();
    return wxDialog::ShowModal();
}

CPromptForConversion::CPromptForConversion(wxWindow* parent)
    : CDropPromptDlg(parent, "Convert Media File(s)", g_bPromptForConversion) {}

CPromptForFileMove::CPromptForFileMove(wxWindow* parent) : CDropPromptDlg(parent, "File Management", g_bPromptForFileMove) {}
