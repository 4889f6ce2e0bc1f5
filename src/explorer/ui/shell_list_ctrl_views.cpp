// CShellListCtrl: the views. The toolkit's virtual report list keeps the
// items' selection and focus for every view and shows the details view; the
// icon and list views show the same items in the grid window, which takes
// the report list's place. A view switch changes which window is shown and
// nothing else, whatever the number of items.
#include <wx/textctrl.h>

#include "explorer/ui/shell_icon_grid.h"
#include "explorer/ui/shell_list_ctrl.h"

void CShellListCtrl::CreateIconGrid() {
    CShellIconGrid::Items items;
    items.name = [this](long item) { return OnGetItemText(item, 0); };
    items.image = [this](long item, bool large) {
        if (item < 0 || item >= static_cast<long>(Rows().size())) return -1;
        return RowImage(Rows()[static_cast<size_t>(item)], large);
    };
    items.cut = [this](long item) { return OnGetItemAttr(item) != nullptr; };
    items.focused = [this] { return FocusedRow(); };
    m_grid = new CShellIconGrid(this, std::move(items));
    m_grid->Hide();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        m_grid->SetSize(GetClientSize());
    });
}

wxWindow* CShellListCtrl::GetItemArea() const {
    if (InGrid()) return m_grid;
    return m_rowsWindow ? m_rowsWindow : const_cast<CShellListCtrl*>(this);
}

std::vector<wxWindow*> CShellListCtrl::GetItemAreas() const {
    std::vector<wxWindow*> areas{m_rowsWindow ? m_rowsWindow : const_cast<CShellListCtrl*>(this)};
    if (m_grid) areas.push_back(m_grid);
    return areas;
}

void CShellListCtrl::SetView(View view) {
    const wxWindow* focus = FindFocus();
    const bool hadFocus = focus && (focus == m_grid || focus == m_rowsWindow);
    const bool wasGrid = InGrid();
    m_view = view;
    if (view == Details) {
        m_grid->Hide();
        ShowScrollbars(wxSHOW_SB_DEFAULT, wxSHOW_SB_DEFAULT);
        SetWindowStyleFlag(GetWindowStyleFlag() & ~wxLC_NO_HEADER);
        if (m_rowsWindow) m_rowsWindow->Show();
        ResetColumnWidths();
    } else {
        using Look = CShellIconGrid::Look;
        m_grid->SetCount(GetItemCount());
        m_grid->SetLook(view == LargeIcons ? Look::LargeIcons : view == SmallIcons ? Look::SmallIcons : Look::List);
        if (!wasGrid) {
            SetWindowStyleFlag(GetWindowStyleFlag() | wxLC_NO_HEADER);
            if (m_rowsWindow) m_rowsWindow->Hide();
            // The report list's scrollbars belong to its rows; the grid has its own.
            ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
            m_grid->SetSize(GetClientSize());
            m_grid->Show();
        }
    }
    // The focused item stays in view.
    if (const long f = FocusedRow(); f >= 0) EnsureVisible(f);
    if (hadFocus) GetItemArea()->SetFocus();
    Refresh();
}

bool CShellListCtrl::GetItemRect(long item, wxRect& rect, int code) const {
    if (InGrid()) return m_grid->GetItemRect(item, rect);  // the grid lies at the list's origin
    return wxListCtrl::GetItemRect(item, rect, code);
}

long CShellListCtrl::HitTest(const wxPoint& point, int& flags, long* subItem) const {
    if (!InGrid()) return wxListCtrl::HitTest(point, flags, subItem);
    const long item = m_grid->HitTest(point);
    flags = item >= 0 ? wxLIST_HITTEST_ONITEM : wxLIST_HITTEST_NOWHERE;
    if (subItem) *subItem = 0;
    return item;
}

bool CShellListCtrl::EnsureVisible(long item) {
    if (!InGrid()) return wxListCtrl::EnsureVisible(item);
    m_grid->EnsureVisible(item);
    return item >= 0 && item < GetItemCount();
}

long CShellListCtrl::GetTopItem() const { return InGrid() ? m_grid->GetTopItem() : wxListCtrl::GetTopItem(); }

int CShellListCtrl::GetCountPerPage() const {
    return InGrid() ? m_grid->GetCountPerPage() : wxListCtrl::GetCountPerPage();
}

wxTextCtrl* CShellListCtrl::GetEditControl() const {
    return InGrid() ? m_grid->GetEditControl() : wxListCtrl::GetEditControl();
}

bool CShellListCtrl::SetItemState(long item, long state, long stateMask) {
    const bool done = wxListCtrl::SetItemState(item, state, stateMask);
    if (InGrid()) m_grid->Refresh();
    return done;
}

void CShellListCtrl::SetItemCount(long count) {
    wxListCtrl::SetItemCount(count);
    if (m_grid) m_grid->SetCount(count);
}

void CShellListCtrl::RefreshItems(long from, long to) {
    if (InGrid()) m_grid->Refresh();
    else wxListCtrl::RefreshItems(from, to);
}

void CShellListCtrl::Refresh(bool eraseBackground, const wxRect* rect) {
    wxListCtrl::Refresh(eraseBackground, rect);
    if (m_grid && InGrid()) m_grid->Refresh();
}

void CShellListCtrl::SetFocus() {
    if (InGrid()) m_grid->SetFocus();
    else wxListCtrl::SetFocus();
}
