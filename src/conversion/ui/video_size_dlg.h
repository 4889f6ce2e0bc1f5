/*
 * Declares the custom-size dialog. Callers set the starting width and height strings and an
 * optional icon, call ShowModal, and read m_strWidth and m_strHeight back; these change only on
 * OK.
 */
#pragma once
#include <wx/bitmap.h>
#include <wx/dialog.h>

class wxTextCtrl;
class wxSpinButton;
class wxCheckBox;

// "Custom Video Size": width and height, optionally locked to their ratio.
class CVideoSize : public wxDialog {
public:
    explicit CVideoSize(wxWindow* parent);
    void SetIcon(const wxBitmap& icon) { m_icon = icon; }
    int ShowModal() override;

    wxString m_strWidth = "320";
    wxString m_strHeight = "240";
    // Width over height while the lock is on, and 0 when it is off, which keeps OnWidthChange from
    // touching the height.
    double m_dAspectRatio = 0;

    wxTextCtrl* WidthEdit() const { return m_width; }
    wxTextCtrl* HeightEdit() const { return m_height; }
    wxCheckBox* LockBox() const { return m_lock; }

    void OnLockAspectRatio();
    void OnWidthChange();

private:
    void TakeRatio();
    wxBitmap m_icon;
    wxTextCtrl* m_width = nullptr;
    wxTextCtrl* m_height = nullptr;
    wxSpinButton* m_spinWidth = nullptr;
    wxSpinButton* m_spinHeight = nullptr;
    wxCheckBox* m_lock = nullptr;
    class wxStaticBitmap* m_picture = nullptr;
};
