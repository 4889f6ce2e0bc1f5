#pragma once
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/vlbox.h>

#include <cstdint>
#include <vector>

// The base of every options page: a child panel of the options dialog with a
// title from the string table (the string whose id is the page's dialog id).
//
// Keys inside a page: Esc and Ctrl+Tab go to the options dialog (Esc cancels
// it); Enter runs the page's own OK while the dialog stays open, except on a
// push button (which it presses) or a control that takes Enter itself.
class COptionsPage : public wxPanel {
public:
    explicit COptionsPage(int dialogId);

    // Creates the page window under parent, then its controls.
    bool CreatePage(wxWindow* parent);

    int GetDialogId() const { return m_nDialogId; }
    wxString m_strCaption;

    // Reads the controls into the members (the dialog's UpdateData TRUE).
    virtual bool UpdateDataFromWindow() { return true; }
    virtual void OnOK() {}
    virtual void OnCancel() {}

protected:
    // Builds the controls and presets them from the members.
    virtual void OnInitDialog() {}
    // True when Enter on this focused window belongs to the window.
    virtual bool TakesEnter(wxWindow* focus) const;

private:
    void OnCharHook(wxKeyEvent& event);

    int m_nDialogId;
};

// An owner-drawn list box with an icon column (24 by 24 here).
class CListBoxST : public wxVListBox {
public:
    struct ITEMDATA {
        std::intptr_t dwItemData = 0;  // the caller's value
        void* pData = nullptr;
        int nImage = -1;
        std::uint32_t dwFlags = 0;     // text format flags (0: top left)
        std::uint32_t bDisabled = 0;
    };
    enum { MASK_DATA = 1, MASK_POINTER = 2, MASK_IMAGE = 4, MASK_DISABLED = 8 };

    CListBoxST(wxWindow* parent, wxWindowID id);

    int InsertString(int index, const wxString& text, int image);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    wxString GetText(int index) const;
    void SetItemData(int index, std::intptr_t value);
    std::intptr_t GetItemData(int index) const;
    bool ReplaceItemData(int index, std::intptr_t value, void* pointer, int image,
                         std::uint32_t disabled, unsigned mask);
    // Icon size from an image list of that size; 0 by 0 for none.
    void SetImageList(int iconWidth, int iconHeight);
    void SetFocusRectMode(int mode, bool repaint = true);
    // The width that shows every item's icon and whole text.
    int WidthForItems() const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    void OnDrawBackground(wxDC&, const wxRect&, size_t) const override {}
    wxCoord OnMeasureItem(size_t n) const override;
    virtual void DrawItemIcon(wxDC& dc, const wxRect& cell, size_t n, bool disabled) const;

private:
    void OnDoubleClick(wxCommandEvent& event);

    struct Item {
        wxString text;
        ITEMDATA data;
    };
    std::vector<Item> m_items;
    int m_nFocusMode = 0;
    bool m_bHasImageList = false;
    int m_nIconWidth = 0, m_nIconHeight = 0;
};

// The page list of the options dialog: the icon of each position (General,
// Keyboard, Themes and Skins, Cloaking Device, Updates) at 24 by 24.
class COptionsList : public CListBoxST {
public:
    COptionsList(wxWindow* parent, wxWindowID id);

protected:
    void DrawItemIcon(wxDC& dc, const wxRect& cell, size_t n, bool disabled) const override;
};

// The "Options" dialog: the page list at the left, one page at a time at the
// right, OK and Cancel. The dialog owns the pages it is given (allocated
// with new): their windows are its children, and read them before it goes.
class COptionsDialog : public wxDialog {
public:
    explicit COptionsDialog(wxWindow* parent);
    ~COptionsDialog() override;

    void AddPage(COptionsPage* page) { m_aPages.push_back(page); }
    void SetStartPage(int index) { m_nStartPage = index; }
    int ShowModal() override;

    COptionsList* GetPageList() const { return m_wndPageList; }
    COptionsPage* GetShownPage() const;

    void OnOK();
    void OnCancel();

private:
    void OnInitDialog();
    void OnPageSelChange();

    COptionsList* m_wndPageList = nullptr;
    wxSizerItem* m_pageArea = nullptr;
    wxRect m_rcPage;
    std::vector<COptionsPage*> m_aPages;
    int m_nStartPage = 0;
    bool m_bInitialised = false;
};
