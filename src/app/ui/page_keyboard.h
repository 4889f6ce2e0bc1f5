#pragma once
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "app/keyboard_commands.h"
#include "app/ui/options_dialog.h"

class wxButton;
class wxChoice;
class wxListBox;

// The key-entry edit: shows and records the key combination typed into it
// ("Ctrl+Shift+N"). Tab, Shift+Tab and Esc keep their meaning.
class CKeyAssign : public wxTextCtrl {
public:
    CKeyAssign(wxWindow* parent, wxWindowID id);
    const std::string& GetKeys() const { return m_keys; }
    void SetKeys(const std::string& keys);
    std::function<void()> m_onChange;

private:
    void OnCharHook(wxKeyEvent& event);
    std::string m_keys;
};

// The "Keyboard" page: every command of the menu bar by name, and the keys of
// the live shortcut table that send it. Changes act at once and are not
// stored.
class CPageKeyboard : public COptionsPage {
public:
    CPageKeyboard();

    // Builds the rows from this menu instead of the main menu (for tests).
    const std::vector<MenuItem>* m_pMenu = nullptr;

    std::vector<CommandRow> m_arrCommands;
    wxString m_strFilter;
    wxTextCtrl* m_editFilter = nullptr;
    wxListBox* m_wndCommandList = nullptr;
    wxChoice* m_wndShortcuts = nullptr;
    CKeyAssign* m_wndKeyAssign = nullptr;
    wxChoice* m_wndUsedBy = nullptr;
    wxButton *m_btnRemove = nullptr, *m_btnAssign = nullptr, *m_btnResetAll = nullptr;

    bool UpdateDataFromWindow() override;
    void FillCommandList();
    void OnCommandSelChange();
    void OnKeyChange();
    void OnAssign();
    void OnRemove();
    void OnResetAll();

protected:
    void OnInitDialog() override;
    bool TakesEnter(wxWindow* focus) const override;

private:
    int SelectedCommand() const;
};
