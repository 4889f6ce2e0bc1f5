/*
 * Builds and runs the Options dialog. COptionsDialog collects pages through AddPage and does all
 * building in OnInitDialog, which runs once, from the first ShowModal. There each page's window is
 * created as a child of the dialog, its caption goes into the COptionsList with the page pointer
 * as item data, and the page area grows to fit the largest page. Choosing a row hides every page
 * and shows the one whose pointer the row holds. OK runs every page's read and OK before the
 * dialog closes; CListBoxST keeps its rows in its own vector and draws them itself.
 */
#include "app/ui/options_dialog.h"

#include <wx/button.h>
#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

#include "app/list_item_height.h"
#include "app/ui/resource_icons.h"
#include "platform/ui/native_size.h"
#include "resources/string_table.h"

namespace {
constexpr int kIconSize = 24;
constexpr int IDC_PAGE_LIST = 2004;
}  // namespace

// ---- COptionsPage ----------------------------------------------------------

COptionsPage::COptionsPage(int dialogId) : m_nDialogId(dialogId) {
    // With no string for the id, the caption stays empty.
    if (const char* title = FindResourceString(static_cast<unsigned>(dialogId)))
        m_strCaption = wxString::FromUTF8(title);
}

bool COptionsPage::CreatePage(wxWindow* parent) {
    // If the window cannot be made, no controls are built and false is returned.
    if (!Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL))
        return false;
    // A char hook climbs from the focused control up through its parents, so the page sees Enter
    // from any of its controls before the dialog does.
    Bind(wxEVT_CHAR_HOOK, &COptionsPage::OnCharHook, this);
    OnInitDialog();
    return true;
}

bool COptionsPage::TakesEnter(wxWindow* focus) const {
    // A push button gets the key through Skip and is pressed; a single-line text box does not take
    // Enter, while a multi-line one does.
    if (wxDynamicCast(focus, wxButton)) return true;
    if (auto* text = wxDynamicCast(focus, wxTextCtrl)) return text->IsMultiLine();
    return false;
}

void COptionsPage::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    // Shift+Enter and other modified keys are passed on just like other keys.
    if (!enter || event.HasAnyModifiers()) {
        event.Skip();  // Esc and Ctrl+Tab reach the options dialog
        return;
    }
    wxWindow* focus = wxWindow::FindFocus();
    if (focus && TakesEnter(focus)) {
        event.Skip();
        return;
    }
    // The page's own OK, which reads what it needs itself: the controls are
    // not read into the members here, so Cancel still drops what the dialog
    // copies back on OK. The key goes no further, so a focused check box is
    // not toggled and the dialog's default button is not pressed.
    OnOK();
}

// ---- CListBoxST ------------------------------------------------------------

CListBoxST::CListBoxST(wxWindow* parent, wxWindowID id)
    : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME) {
    Bind(wxEVT_LISTBOX_DCLICK, &CListBoxST::OnDoubleClick, this);
}

int CListBoxST::InsertString(int index, const wxString& text, int image) {
    // An index that is negative or past the end appends: on a list of 3, InsertString(-1, ...)
    // inserts at 3 and returns 3. SetItemCount keeps the virtual list's row count equal to
    // m_items.
    if (index < 0 || index > GetCount()) index = GetCount();
    Item item;
    item.text = text;
    item.data.nImage = image;
    m_items.insert(m_items.begin() + index, item);
    SetItemCount(m_items.size());
    return index;
}

wxString CListBoxST::GetText(int index) const {
    // An out-of-range index gives an empty string.
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].text : wxString();
}

void CListBoxST::SetItemData(int index, std::intptr_t value) {
    // MASK_DATA makes every field but the caller's value stay as it is.
    ReplaceItemData(index, value, nullptr, 0, 0, MASK_DATA);
}

std::intptr_t CListBoxST::GetItemData(int index) const {
    // -1 means no such row; OnPageSelChange reads it when nothing is selected.
    if (index < 0 || index >= GetCount()) return -1;
    return m_items[static_cast<size_t>(index)].data.dwItemData;
}

bool CListBoxST::ReplaceItemData(int index, std::intptr_t value, void* pointer, int image,
                                 std::uint32_t disabled, unsigned mask) {
    if (index < 0 || index >= GetCount()) return false;
    ITEMDATA& d = m_items[static_cast<size_t>(index)].data;
    if (mask & MASK_DATA) d.dwItemData = value;
    if (mask & MASK_POINTER) d.pData = pointer;
    if (mask & MASK_IMAGE) d.nImage = image;
    if (mask & MASK_DISABLED) d.bDisabled = disabled;
    // Only the changed row is repainted.
    RefreshRow(static_cast<size_t>(index));
    return true;
}

void CListBoxST::SetImageList(int iconWidth, int iconHeight) {
    // If either size is 0 or less, the icon column is turned off and both sizes become 0.
    m_bHasImageList = iconWidth > 0 && iconHeight > 0;
    m_nIconWidth = m_bHasImageList ? iconWidth : 0;
    m_nIconHeight = m_bHasImageList ? iconHeight : 0;
    RefreshAll();
}

void CListBoxST::SetFocusRectMode(int mode, bool repaint) {
    // Modes outside 0 to 2 are ignored. Mode 0 highlights the icon column too and puts the focus
    // box around the whole row, mode 1 puts it around the text area, and mode 2 also paints the
    // selection only behind the text itself.
    if (mode < 0 || mode > 2) return;
    m_nFocusMode = mode;
    if (repaint) Refresh();
}

wxCoord CListBoxST::OnMeasureItem(size_t n) const {
    int w = 0, h = 0;
    // An empty row is measured with "Wy" so it still gets a full line's height.
    GetTextExtent(n < m_items.size() && !m_items[n].text.empty() ? m_items[n].text : "Wy", &w, &h);
    return ListItemHeight(h, m_nIconHeight, m_bHasImageList);
}

int CListBoxST::WidthForItems() const {
    int widest = 0;
    for (const Item& item : m_items) {
        int w = 0, h = 0;
        GetTextExtent(item.text, &w, &h);
        widest = std::max(widest, w);
    }
    // The icon column, a character's room after the text, the frame and a
    // vertical scroll bar.
    const int iconColumn = m_bHasImageList ? m_nIconWidth + 6 : 0;
    // Example: 24 pixel icons give a 30 pixel column; add text 100 wide, a character 8 wide, a 4
    // pixel frame and a 15 pixel scroll bar, and the result is 157.
    return iconColumn + widest + GetCharWidth() + (GetSize().x - GetClientSize().x) +
           wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
}

void CListBoxST::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    if (n >= m_items.size()) return;
    const Item& item = m_items[n];
    const bool selected = IsSelected(n);
    // The focus box goes only on the selected row, and only while the list has the focus.
    const bool focused = HasFocus() && static_cast<int>(n) == GetSelection();
    // Only bit 0 of bDisabled is tested.
    const bool disabled = !IsEnabled() || (item.data.bDisabled & 1);

    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour grayText = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);

    wxRect iconCell;
    // The cell is 3 pixels wider than the icon on each side and 1 pixel taller at top and bottom,
    // which matches the offsets in DrawItemIcon and the column in WidthForItems.
    if (m_bHasImageList) iconCell = wxRect(rect.x, rect.y, m_nIconWidth + 6, m_nIconHeight + 2);
    wxRect textArea(rect.x + iconCell.width, rect.y, rect.width - iconCell.width, rect.height);
    wxSize textSize = dc.GetTextExtent(item.text);
    // The text is centred vertically and cut to the text area's width: on a 30 pixel row with 16
    // pixel text, it starts 7 pixels down.
    wxRect textRect(textArea.x, textArea.y + (textArea.height - textSize.y) / 2,
                    std::min(textSize.x, textArea.width), textSize.y);

    // Icon column.
    if (m_bHasImageList) {
        const bool hi = selected && !disabled && m_nFocusMode == 0;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(hi ? highlight : window));
        dc.DrawRectangle(rect.x, rect.y, iconCell.width, rect.height);
    }
    // Text background and colour.
    wxColour back = window, fore = windowText;
    if (disabled) fore = grayText;
    else if (selected) {
        back = highlight;
        // Every bit of the window text colour is inverted, so black text becomes white on the
        // highlight.
        fore = wxColour(static_cast<unsigned long>(~windowText.GetRGB() & 0xFFFFFF));
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(back));
    dc.DrawRectangle(m_nFocusMode == 2 ? textRect : textArea);

    if (m_bHasImageList) DrawItemIcon(dc, iconCell, n, disabled);

    dc.SetTextForeground(fore);
    // Transparent text background, so the rectangle painted just before stays visible behind the
    // text.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(item.text, textRect.x, textRect.y);

    if (focused && !disabled) {
        const wxRect r = m_nFocusMode == 0 ? rect : m_nFocusMode == 1 ? textArea : textRect;
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(fore, 1, wxPENSTYLE_DOT));
        dc.DrawRectangle(r);
    }
}

// The base list draws no icons; COptionsList supplies them.
void CListBoxST::DrawItemIcon(wxDC&, const wxRect&, size_t, bool) const {}

void CListBoxST::OnDoubleClick(wxCommandEvent& event) {
    const int n = event.GetSelection();
    // A double-click on a disabled row ends here; on any other row it goes on to later handlers.
    if (n >= 0 && n < GetCount() && (m_items[static_cast<size_t>(n)].data.bDisabled & 1)) return;
    event.Skip();
}

// ---- COptionsList ----------------------------------------------------------

COptionsList::COptionsList(wxWindow* parent, wxWindowID id) : CListBoxST(parent, id) {
    SetImageList(kIconSize, kIconSize);
}

void COptionsList::DrawItemIcon(wxDC& dc, const wxRect& cell, size_t n, bool disabled) const {
    // One resource icon for each list position, in the order the pages are added; positions past
    // the fifth get none.
    static const int icons[] = {195, 915, 1021, 1016, 128};
    if (n >= std::size(icons)) return;
    wxBitmap bmp = ResourceBitmap(icons[n], kIconSize);
    if (!bmp.IsOk()) return;
    // A disabled row shows its icon greyed.
    if (disabled) bmp = bmp.ConvertToDisabled();
    dc.DrawBitmap(bmp, cell.x + 3, cell.y + 1, true);
}

// ---- COptionsDialog --------------------------------------------------------

COptionsDialog::COptionsDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Options", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_wndPageList = new COptionsList(this, IDC_PAGE_LIST);
    m_wndPageList->SetMinSize(wxSize(170, 380));
    top->Add(m_wndPageList, 0, wxEXPAND | wxALL, 8);
    // The page area: a place in the layout, no window.
    m_pageArea = top->Add(460, 380, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    // OK is the default button, but Enter inside a page is taken first by the page's char hook.
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND);
    all->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    all->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(all);

    // These handlers do not skip, so they replace wxDialog's own OK and Cancel handling, and the
    // pages' OnOK and OnCancel run before EndModal.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    m_wndPageList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnPageSelChange(); });
}

COptionsDialog::~COptionsDialog() {
    // Pages whose window was never made are no children to destroy.
    for (COptionsPage* page : m_aPages)
        if (!page->GetParent()) delete page;
}

int COptionsDialog::ShowModal() {
    // Building only once means a second ShowModal shows the same pages instead of making them
    // again.
    if (!m_bInitialised) OnInitDialog();
    return wxDialog::ShowModal();
}

void COptionsDialog::OnInitDialog() {
    m_bInitialised = true;
    Layout();
    // The spacer's rectangle, in the dialog's client coordinates, is where every page is placed,
    // because pages are children of the dialog itself.
    m_rcPage = m_pageArea->GetRect();
    wxSize need = m_rcPage.GetSize();
    for (size_t i = 0; i < m_aPages.size(); ++i) {
        COptionsPage* page = m_aPages[i];
        page->CreatePage(this);
        FitTextBoxesToTheirText(page);
        const int index = static_cast<int>(i);
        m_wndPageList->InsertString(index, page->m_strCaption, index);
        // The row keeps the page pointer; OnPageSelChange turns it back into the page.
        m_wndPageList->SetItemData(index, reinterpret_cast<std::intptr_t>(page));
        // The area only grows: a 460 by 380 area and a page best sized 500 by 350 give 500 by 380.
        need.IncTo(page->GetBestSize());
        page->Hide();
        // A start index outside the pages leaves no row selected, and then no page is shown.
        if (index == m_nStartPage) m_wndPageList->SetSelection(index);
    }
    // The page list is as wide as its longest caption in the font used, and
    // the page area grows to the largest page, so nothing is cut off.
    const int listWidth = m_wndPageList->WidthForItems();
    // Layout is redone only when a page or a caption needs more room than the first layout gave.
    if (need != m_rcPage.GetSize() || listWidth > m_wndPageList->GetMinSize().x) {
        m_wndPageList->SetMinSize(wxSize(std::max(listWidth, m_wndPageList->GetMinSize().x),
                                         m_wndPageList->GetMinSize().y));
        m_pageArea->SetMinSize(need);
        // Sets the dialog's minimum size from the new minimums and fits the dialog to it.
        GetSizer()->SetSizeHints(this);
        Layout();
        m_rcPage = m_pageArea->GetRect();
    }
    // Every page, hidden or not, gets the same rectangle, so switching pages needs no resizing.
    for (COptionsPage* page : m_aPages) page->SetSize(m_rcPage);
    // SetSelection sends no selection event, so the start page has to be shown by calling this
    // directly.
    OnPageSelChange();
    CentreOnParent();
}

COptionsPage* COptionsDialog::GetShownPage() const {
    // OnPageSelChange leaves at most one page shown, so the first shown page is the one on screen.
    for (COptionsPage* page : m_aPages)
        if (page->IsShown()) return page;
    return nullptr;
}

void COptionsDialog::OnPageSelChange() {
    for (COptionsPage* page : m_aPages) page->Hide();
    const std::intptr_t data = m_wndPageList->GetItemData(m_wndPageList->GetSelection());
    // -1 means no row is selected; 0 means a row that holds no page.
    if (data == -1 || data == 0) return;
    auto* page = reinterpret_cast<COptionsPage*>(data);
    page->Show();
    page->Enable();
}

void COptionsDialog::OnOK() {
    // A page whose data does not read still lets the others read and the
    // dialog close with OK.
    for (COptionsPage* page : m_aPages) {
        // Every page is read and gets its OK, not just the page on screen.
        page->UpdateDataFromWindow();
        page->OnOK();
    }
    // If either call fails, the dialog stays open, although every page's OnOK has already run.
    if (Validate() && TransferDataFromWindow()) EndModal(wxID_OK);
}

void COptionsDialog::OnCancel() {
    // Every page gets its cancel; wxID_CANCEL then makes ShowFrameOptionsDialog copy nothing back.
    for (COptionsPage* page : m_aPages) page->OnCancel();
    EndModal(wxID_CANCEL);
}
