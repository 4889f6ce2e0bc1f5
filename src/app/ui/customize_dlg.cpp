/*
 * Builds the Customize dialog from a category table that is made once and shared with
 * AddCommandToToolbar. Picking a category fills the command list and m_shown in step, so a row's
 * index gives its command number. A command reaches the toolbar through the Add button, a double
 * click, Enter, or a drag released over the bar. AddCommandToToolbar takes the command's menu
 * icon, falls back to a stock picture, and resizes the frame.
 */
#include "app/ui/customize_dlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <utility>

#include "app/customize_categories.h"
#include "app/ui/resource_icons.h"
#include "app/ui/wx_ids.h"
#include "resources/menu_128.h"

namespace {
// The table is built on first use and kept for the run; FillCommands indexes it by the list box
// row, which works because the categories were appended in this same order.
const std::vector<CustomizeCategory>& Categories() {
    static const std::vector<CustomizeCategory> categories = BuildCustomizeCategories();
    return categories;
}
}  // namespace

CCustomizeDlg::CCustomizeDlg(wxWindow* parent, wxToolBar* toolbar)
    : wxDialog(parent, wxID_ANY, "Customize", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_toolbar(toolbar) {
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "Categories:"), 0, wxBOTTOM, 4);
    m_categories = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(160, 240));
    for (const auto& c : Categories()) m_categories->Append(wxString::FromUTF8(c.name));
    left->Add(m_categories, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, "Commands:"), 0, wxBOTTOM, 4);
    m_commands = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(240, 240));
    right->Add(m_commands, 1, wxEXPAND);
    lists->Add(left, 0, wxEXPAND | wxALL, 8);
    lists->Add(right, 1, wxEXPAND | wxALL, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* add = new wxButton(this, wxID_ADD, "&Add to Toolbar");
    buttons->Add(add, 0, wxRIGHT, 8);
    buttons->AddStretchSpacer();
    auto* close = new wxButton(this, wxID_CLOSE, "Close");
    close->SetDefault();
    buttons->Add(close);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(lists, 1, wxEXPAND);
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    SetEscapeId(wxID_CLOSE);
    // Close is both the escape and the affirmative id, so Escape and the default action both end
    // the box.
    SetAffirmativeId(wxID_CLOSE);

    m_categories->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { FillCommands(); });
    const auto addChosen = [this] {
        const int row = m_commands->GetSelection();
        // A row whose command number is 0 is never added.
        if (row != wxNOT_FOUND && m_shown[row] != 0) AddCommandToToolbar(m_toolbar, m_shown[row]);
    };
    add->Bind(wxEVT_BUTTON, [addChosen](wxCommandEvent&) { addChosen(); });
    m_commands->Bind(wxEVT_LISTBOX_DCLICK, [addChosen](wxCommandEvent&) { addChosen(); });
    // A command dragged from the list and let go over the toolbar is added.
    m_commands->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        // HitTest gives wxNOT_FOUND for a press below the last row, so that press starts no drag.
        m_dragRow = m_commands->HitTest(e.GetPosition());
        e.Skip();
    });
    m_commands->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        e.Skip();
        // The row is cleared whatever happens next, so a later release cannot reuse it.
        const int row = std::exchange(m_dragRow, wxNOT_FOUND);
        // The cursor must be inside the toolbar's screen rectangle when the button is released; a
        // release anywhere else adds nothing.
        if (row == wxNOT_FOUND || !m_toolbar || !m_toolbar->GetScreenRect().Contains(wxGetMousePosition())) return;
        if (m_shown[static_cast<size_t>(row)] != 0) AddCommandToToolbar(m_toolbar, m_shown[static_cast<size_t>(row)]);
    });
    // The lists take Enter for themselves: on a command it adds it (as a
    // double click does), elsewhere it is the Close button's.
    Bind(wxEVT_CHAR_HOOK, [this, addChosen](wxKeyEvent& e) {
        const bool enter = e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER;
        // With a button focused, Enter goes on to that button; keys pressed with modifiers also
        // pass through.
        if (!enter || e.HasAnyModifiers() || dynamic_cast<wxButton*>(FindFocus())) {
            e.Skip();
            return;
        }
        if (FindFocus() == m_commands)
            addChosen();
        else
            EndModal(wxID_CLOSE);
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CLOSE); }, wxID_CLOSE);
    // SetSelection sends no selection event, so the first category's commands are filled here
    // directly.
    m_categories->SetSelection(0);
    FillCommands();
}

void CCustomizeDlg::FillCommands() {
    m_commands->Clear();
    m_shown.clear();
    const int row = m_categories->GetSelection();
    if (row == wxNOT_FOUND) return;
    for (const auto& [id, text] : Categories()[row].commands) {
        m_commands->Append(wxString::FromUTF8(text));
        m_shown.push_back(id);
    }
}

bool CCustomizeDlg::AddCommandToToolbar(wxToolBar* toolbar, int command) {
    // Commands are matched by their wx id, so a command already on the bar is not added twice.
    if (!toolbar || toolbar->FindById(wxids::ToWx(command))) return false;
    for (const auto& category : Categories()) {
        for (const auto& [id, text] : category.commands) {
            if (id != command) continue;
            // An icon number of 0 means the command has none, so a stock executable picture is
            // used.
            const int icon = MenuIconOf(id);
            const wxBitmapBundle bitmap =
                icon ? ResourceBundle(icon, 32)
                     : wxArtProvider::GetBitmapBundle(wxART_EXECUTABLE_FILE, wxART_TOOLBAR, wxSize(32, 32));
            toolbar->AddTool(wxids::ToWx(id), wxString::FromUTF8(text), bitmap, wxString::FromUTF8(text));
            // Realize is needed after AddTool before the new button appears.
            toolbar->Realize();
            // The frame makes room for the button beside the address box.
            if (wxWindow* frame = wxGetTopLevelParent(toolbar)) frame->SendSizeEvent();
            return true;
        }
    }
    // A command that is in no category adds nothing.
    return false;
}
