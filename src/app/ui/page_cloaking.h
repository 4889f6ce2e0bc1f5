#pragma once
#include "app/ui/options_dialog.h"

class wxCheckBox;
class wxRadioButton;
class wxSlider;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;
class CMisEdit;

// The "Cloaking Device" page: the main window's transparency, switched and
// set live, plus its prompts and the inactivity values (stored on OK).
class CPageCloaking : public COptionsPage {
public:
    CPageCloaking();

    bool m_bEnabled = false;
    bool m_bPrompt = false;
    bool m_bDisableOnStart = false;
    int m_nTransparency = 75;
    int m_nWaitMinutes = 5;

    wxRadioButton *m_radEnabled = nullptr, *m_radDisabled = nullptr;
    wxCheckBox *m_chkPrompt = nullptr, *m_chkDisableOnStart = nullptr;
    wxStaticText* m_lblTransparency = nullptr;
    CMisEdit* m_editTransparency = nullptr;
    wxSpinButton* m_wndTransparencySpin = nullptr;
    wxSlider* m_wndSlider = nullptr;
    CMisEdit* m_editWait = nullptr;
    wxSpinButton* m_wndWaitSpin = nullptr;
    wxRadioButton* m_radInactivity[3] = {};

    bool UpdateDataFromWindow() override;
    void OnOK() override;
    void OnCancel() override;

    void EnableCloakingControls();
    void DisableCloakingControls();
    void OnEnabled();
    void OnDisabled();
    void OnTransparencyEdit();
    void OnSliderMoved();

protected:
    void OnInitDialog() override;

private:
    void SetControlsEnabled(bool on);
};

// The leading decimal digits of a text as a number; 0 when there are none.
int LeadingDecimal(const wxString& text);
// Puts a spin button on the number its edit shows (within the spin's range),
// so its next step starts from there.
void SyncSpin(wxSpinButton* spin, const wxTextCtrl* edit);
