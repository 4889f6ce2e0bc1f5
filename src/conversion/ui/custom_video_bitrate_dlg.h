#pragma once
#include <wx/bitmap.h>
#include <wx/dialog.h>

class wxTextCtrl;
class wxSpinButton;

// "Custom Video Bitrate": a bitrate in kbps, stepped by 100 with the spin button.
class CPT_CustomVideoBitrate : public wxDialog {
public:
    explicit CPT_CustomVideoBitrate(wxWindow* parent);
    void SetIcon(const wxBitmap& icon) { m_icon = icon; }
    int ShowModal() override;

    wxString m_strBitrate;

    wxTextCtrl* Edit() const { return m_edit; }
    void OnDeltaPos(int newPos);

private:
    wxBitmap m_icon;
    wxTextCtrl* m_edit = nullptr;
    wxSpinButton* m_spin = nullptr;
    class wxStaticBitmap* m_picture = nullptr;
};
