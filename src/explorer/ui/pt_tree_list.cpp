/*
 * A folder tree over the shell namespace that appears as a popup below a path box and drives a
 * file list, an address combo and the details dialog. Each item carries the full id list from the
 * Desktop down, and reads its child folders once, when first needed. Selecting an item shows that
 * folder in the attached list and collapses its siblings. SelectPath walks to a path with
 * m_bTunnelling set, so that syncing is done once at the end. The popup hides when the pointer
 * leaves it, except while m_bBusy marks a menu, delete prompt or drag.
 */
#include "explorer/ui/pt_tree_list.h"

#include "app/shared_state.h"
#include "explorer/ui/file_prop_dlg.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <sstream>
#include <strings.h>

#include "explorer/current_path.h"
#include "explorer/folder_tree_rules.h"
#include "explorer/select_path.h"
#include "explorer/shell_list_base.h"
#include "explorer/context_menu_model.h"
#include "explorer/shell_pidl.h"
#include "explorer/ui/context_menu_ui.h"
#include "explorer/ui/file_clipboard.h"
#include "explorer/ui/file_op_ui.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/shell_notify.h"
#include "platform/display_text.h"
#include "platform/modal_skinning.h"

// list is the whole id list from the Desktop to this folder, so the namespace can be asked about
// it alone. filled records that the children have been read.
struct CPT_TreeList::ItemData : wxTreeItemData {
    explicit ItemData(IdList l) : list(std::move(l)) {}
    IdList list;
    bool filled = false;
};

namespace {
constexpr uint32_t kTreeMask = 0xA60FE000;
}

CPT_TreeList::CPT_TreeList(wxWindow* parent, wxWindowID id)
    : wxTreeCtrl(parent, id, wxPoint(0, 0), wxSize(100, 100),
                 wxTR_HAS_BUTTONS | wxTR_SINGLE | wxTR_LINES_AT_ROOT | wxBORDER_SIMPLE),
      m_timer(this),
      m_pointerPoll(this) {
    // Starts hidden; only TogglePopup shows the tree.
    Hide();
    // Every item uses image 0, the closed folder, and image 1, the open folder, when selected.
    auto* images = new wxImageList(16, 16, true, 2);
    images->Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_LIST, wxSize(16, 16)));
    images->Add(wxArtProvider::GetBitmap(wxART_FOLDER_OPEN, wxART_LIST, wxSize(16, 16)));
    AssignImageList(images);
    Bind(wxEVT_TREE_ITEM_EXPANDING, &CPT_TreeList::OnExpanding, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &CPT_TreeList::OnSelChanged, this);
    Bind(wxEVT_MOTION, &CPT_TreeList::OnMotion, this);
    Bind(wxEVT_TIMER, &CPT_TreeList::OnTimer, this, m_timer.GetId());
    Bind(wxEVT_TIMER, &CPT_TreeList::OnPointerPoll, this, m_pointerPoll.GetId());
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) { HidePopup(); });
    // Losing focus hides the popup, except while m_bBusy is set for a menu, delete prompt or drag.
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        if (!m_bBusy) HidePopup();
        e.Skip();
    });
    Bind(wxEVT_RIGHT_DOWN, &CPT_TreeList::OnRightDown, this);
    Bind(wxEVT_TREE_BEGIN_DRAG, &CPT_TreeList::OnBeginDrag, this);
    PopulateTree();
}

void CPT_TreeList::DoThaw() {
    if (IsShown()) wxTreeCtrl::DoThaw();
    else wxTreeCtrlBase::DoThaw();  // the layout stays due until shown
}

void CPT_TreeList::OnInternalIdle() {
    // As in DoThaw: while hidden, the wxTreeCtrl idle work is bypassed and only the base class's
    // runs.
    if (IsShown()) wxTreeCtrl::OnInternalIdle();
    else wxTreeCtrlBase::OnInternalIdle();
}

CPT_TreeList::ItemData* CPT_TreeList::DataOf(const wxTreeItemId& item) const {
    // The cast relies on every item being created in this class with an ItemData.
    return item.IsOk() ? static_cast<ItemData*>(GetItemData(item)) : nullptr;
}

void CPT_TreeList::AssociateList(CShellListCtrl* list) {
    m_pList = list;
    // A new list shows the tree's selected folder at once, if there is one.
    if (const IdList* sel = GetSelectedIdList(); sel && m_pList) m_pList->ShowFolder(*sel);
}

namespace {
// Folders are in name order under every item but the Desktop and Computer,
// which keep their own order.
bool SortsChildren(const IdList& parent) {
    // An empty list is the Desktop; a list of one Computer item is Computer.
    return !parent.empty() && !(parent.size() == 1 && parent[0].kind == ShellItem::Kind::Computer);
}
}  // namespace

wxTreeItemId CPT_TreeList::AddFolder(const wxTreeItemId& parent, const IdList& list, bool placeInOrder) {
    const ShellNamespace& ns = ShellNamespace::Get();
    const wxString text = wxString::FromUTF8(DisplayText(ns.DisplayName(list)));
    wxTreeItemId before;
    const ItemData* parentData = DataOf(parent);
    // The new folder goes before the first child whose name sorts after it. With children A and C,
    // adding B stops at C and inserts after A. A name before every child is prepended, and one
    // after every child is appended.
    if (placeInOrder && parentData && SortsChildren(parentData->list) && !list.empty()) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = GetFirstChild(parent, cookie); c.IsOk(); c = GetNextChild(parent, cookie)) {
            const ItemData* d = DataOf(c);
            if (d && !d->list.empty() && FolderNameLess(list.back().name, d->list.back().name)) {
                before = c;
                break;
            }
        }
    }
    wxTreeItemId item;
    if (!before.IsOk()) {
        item = AppendItem(parent, text, 0, 1, new ItemData(list));
    } else if (const wxTreeItemId previous = GetPrevSibling(before); previous.IsOk()) {
        item = InsertItem(parent, previous, text, 0, 1, new ItemData(list));
    } else {
        item = PrependItem(parent, text, 0, 1, new ItemData(list));
    }
    // A folder reporting subfolders gets an expand button before its children are read.
    if (ns.Attributes(list, kTreeMask) & sfgao::HASSUBFOLDER) SetItemHasChildren(item, true);
    return item;
}

void CPT_TreeList::FillChildren(const wxTreeItemId& item) {
    ItemData* data = DataOf(item);
    if (!data || data->filled) return;
    // Set before reading, so later calls do nothing until RefreshSelectedChildren clears it.
    data->filled = true;
    wxBusyCursor busy;
    const ShellNamespace& ns = ShellNamespace::Get();
    auto children = ns.Enumerate(data->list, shcontf::FOLDERS);
    // A folder beside an archive of its own name is left out.
    if (const auto path = ns.PathOf(data->list))
        std::erase_if(children, [&](const ShellItem& child) {
            return child.kind == ShellItem::Kind::Entry && HiddenBesideItsArchive(*path, child.name);
        });
    if (SortsChildren(data->list))
        std::sort(children.begin(), children.end(),
                  [](const ShellItem& a, const ShellItem& b) { return FolderNameLess(a.name, b.name); });
    const IdList parent = data->list;  // AppendItem may not move data, but stay safe
    for (const ShellItem& child : children) {
        // Internet entries get a fixed label and no subfolder check.
        if (child.kind == ShellItem::Kind::Internet) {
            AppendItem(item, "Internet", 0, 1, new ItemData(Join(parent, child)));
            continue;
        }
        AddFolder(item, Join(parent, child), false);
    }
    // When no child folders remain after the archive filter, the item loses its expand button.
    if (!children.size()) SetItemHasChildren(item, false);
}

void CPT_TreeList::PopulateTree() {
    Freeze();
    DeleteAllItems();
    const wxTreeItemId root = AddRoot("Desktop", 0, 1, new ItemData({}));
    FillChildren(root);
    Expand(root);
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = GetFirstChild(root, cookie);
    // Selecting the first child goes through OnSelChanged, so the first folder is synced like any
    // later choice.
    if (first.IsOk()) SelectItem(first);
    Thaw();
}

void CPT_TreeList::OnExpanding(wxTreeEvent& e) { FillChildren(e.GetItem()); }

wxTreeItemId CPT_TreeList::FindChild(const wxTreeItemId& parent, const IdList& list) {
    FillChildren(parent);
    const auto find = [&]() -> wxTreeItemId {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = GetFirstChild(parent, cookie); c.IsOk(); c = GetNextChild(parent, cookie))
            if (ItemData* d = DataOf(c); d && d->list == list) return c;
        return {};
    };
    if (wxTreeItemId found = find(); found.IsOk()) return found;
    const ItemData* data = DataOf(parent);
    // Only a direct child whose last item is a plain entry is looked for again on disk. Anything
    // else not found gives an invalid id.
    if (!data || list.size() != data->list.size() + 1 || list.back().kind != ShellItem::Kind::Entry) return {};
    // A folder made since the parent was filled, or a hidden one asked for by
    // its full path: add it when it exists now.
    for (const ShellItem& child :
         ShellNamespace::Get().Enumerate(data->list, shcontf::FOLDERS | shcontf::INCLUDEHIDDEN)) {
        if (Join(data->list, child) == list) {
            SetItemHasChildren(parent, true);
            // The parent is marked as having children, and the folder is placed in name order; the
            // fresh search then returns it.
            AddFolder(parent, list, true);
            return find();
        }
    }
    return {};
}

const IdList* CPT_TreeList::GetSelectedIdList() const {
    ItemData* d = DataOf(GetSelection());
    return d ? &d->list : nullptr;
}

std::string CPT_TreeList::GetSelectedFolderPath() const { return ItemPath(GetSelection()); }

void CPT_TreeList::OnSelChanged(wxTreeEvent& e) {
    // With details suppressed, a selection change updates nothing, not even the list.
    if (g_bSuppressDetails) return;
    const wxTreeItemId item = e.GetItem();
    ItemData* d = DataOf(item);
    if (!d) return;
    const std::string path = GetSelectedFolderPath();
    const std::string name = GetItemText(item).utf8_string();
    // The current path, details and children are updated even while tunnelling. Only the combo,
    // the list and sibling collapsing wait for SelectPath to finish.
    SetCurrentPath(SelectionKey(path, name));
    if (g_pFilePropDlg) g_pFilePropDlg->RequestDetails(name, "", "", "", "", path, wxNullBitmap, m_pList);
    FillChildren(item);
    if (m_bTunnelling) return;
    const IdList list = d->list;
    SyncAddressCombo(item, path);
    // Without an attached list, the parent is told through a SHOW_FOLDER notice instead.
    if (m_pList) m_pList->ShowFolder(list);
    else SendShellNotify(GetParent(), shellnotify::SHOW_FOLDER);
    // Expand the new item and collapse its expanded siblings.
    const wxTreeItemId parent = GetItemParent(item);
    if (parent.IsOk()) {
        wxTreeItemIdValue cookie;
        // Keeps one branch open on each level.
        for (wxTreeItemId c = GetFirstChild(parent, cookie); c.IsOk(); c = GetNextChild(parent, cookie))
            if (c != item && IsExpanded(c)) Collapse(c);
    }
    if (ItemHasChildren(item)) Expand(item);
}

void CPT_TreeList::SyncAddressCombo(const wxTreeItemId& item, const std::string& path) {
    if (!m_pCombo || !item.IsOk() || m_bTunnelling) return;
    // The entry keeps the path (or the special folder's name), never the tree
    // item, which a refresh may delete.
    const wxString text = path.empty() ? GetItemText(item) : wxString::FromUTF8(path);
    // A text already in the combo is selected rather than added again; a new text goes to the top.
    for (unsigned i = 0; i < m_pCombo->GetCount(); ++i)
        if (m_pCombo->GetString(i) == text) {
            m_pCombo->SetSelection(static_cast<int>(i));
            return;
        }
    m_pCombo->Insert(text, 0);
    m_pCombo->SetSelection(0);
}

bool CPT_TreeList::SelectPath(const std::string& path) {
    if (path.empty()) return false;
    const ShellNamespace& ns = ShellNamespace::Get();
    bool result = false;
    // While m_bTunnelling is set, OnSelChanged skips the combo and list at each step. The
    // selection reached is synced once, after Thaw.
    m_bTunnelling = true;
    Freeze();
    const wxTreeItemId root = GetRootItem();
    // Each prefix of the resolved id list is found with FindChild, which reads folders as needed
    // and can add one made since. A missing level falls back to the text walk.
    if (auto list = ResolveSelectPath(ns, path)) {
        wxTreeItemId cur = root;
        IdList sofar;
        bool all = true;
        for (const ShellItem& item : *list) {
            sofar.push_back(item);
            const wxTreeItemId child = FindChild(cur, sofar);
            if (!child.IsOk()) {
                all = false;
                break;
            }
            cur = child;
        }
        if (all && cur.IsOk()) {
            SelectItem(cur);
            // Before the main window is on screen the children of the
            // chosen folder (maybe a big one) are read once it shows.
            const wxWindow* top = wxGetTopLevelParent(this);
            if (!top || top->IsShown()) FillChildren(cur);
            else CallAfter([this] { FillChildren(GetSelection()); });
            result = true;
        }
    }
    // For example, "Desktop/A/B" with no B under A selects A and stops; result stays false though
    // the selection moved.
    if (!result) {
        // A path of item texts, walked as far as it matches.
        std::istringstream parts(path);
        std::string token;
        wxTreeItemId cur = root;
        bool first = true;
        while (std::getline(parts, token, '/')) {
            if (token.empty()) continue;
            // A leading "Desktop" names the root itself, so it is skipped.
            if (first && strcasecmp(token.c_str(), "Desktop") == 0) {
                first = false;
                continue;
            }
            first = false;
            FillChildren(cur);
            wxTreeItemIdValue cookie;
            wxTreeItemId match;
            for (wxTreeItemId c = GetFirstChild(cur, cookie); c.IsOk(); c = GetNextChild(cur, cookie))
                if (GetItemText(c).utf8_string().size() == token.size() &&
                    strcasecmp(GetItemText(c).utf8_string().c_str(), token.c_str()) == 0) {
                    match = c;
                    break;
                }
            if (!match.IsOk()) break;
            SelectItem(match);
            cur = match;
        }
    }
    Thaw();
    m_bTunnelling = false;
    const wxTreeItemId sel = GetSelection();
    if (sel.IsOk()) {
        const std::string selPath = GetSelectedFolderPath();
        SyncAddressCombo(sel, selPath);
        if (m_pList)
            if (const IdList* l = GetSelectedIdList()) m_pList->ShowFolder(*l);
    }
    return result;
}

bool CPT_TreeList::OpenChildFolder(const IdList& child) {
    const wxTreeItemId sel = GetSelection();
    if (!sel.IsOk()) return false;
    const wxTreeItemId c = FindChild(sel, child);
    if (!c.IsOk()) return false;
    EnsureVisible(c);
    SelectItem(c);
    return true;
}

void CPT_TreeList::RefreshSelectedChildren() {
    const wxTreeItemId sel = GetSelection();
    ItemData* d = DataOf(sel);
    if (!d) return;
    const bool expanded = IsExpanded(sel);
    Freeze();
    DeleteChildren(sel);
    d->filled = false;
    // Marked as having children so the button shows while FillChildren reads them again;
    // FillChildren clears the mark when none are found.
    SetItemHasChildren(sel, true);
    FillChildren(sel);
    if (expanded) Expand(sel);
    Thaw();
}

bool CPT_TreeList::SelectParentFolder() {
    const wxTreeItemId sel = GetSelection();
    // The root has no parent folder to go to.
    if (!sel.IsOk() || sel == GetRootItem()) return false;
    const wxTreeItemId parent = GetItemParent(sel);
    if (!parent.IsOk()) return false;
    SelectItem(parent);
    return true;
}

void CPT_TreeList::GoUpOneLevel() {
    SelectParentFolder();
    // Focus goes to the tree whether or not the selection moved.
    SetFocus();
}

void CPT_TreeList::TogglePopup(wxWindow* pane, wxWindow* pathBox) {
    if (IsShown()) {
        HidePopup();
        return;
    }
    wxWindow* frame = wxGetTopLevelParent(pane);
    // Moved under the top-level window so the popup can lie over the pane and its neighbours.
    if (GetParent() != frame) Reparent(frame);
    const wxPoint at = frame->ScreenToClient(pathBox->GetScreenPosition()) + wxPoint(0, pathBox->GetSize().y);
    const wxSize paneSize = pane->GetSize();
    // Just below the path box, 25 narrower than the pane and five sixths of its height: a 400 by
    // 300 pane gives 375 by 250.
    SetSize(at.x, at.y, paneSize.x - 25, paneSize.y * 5 / 6);
    Show();
    Raise();
    if (const wxTreeItemId sel = GetSelection(); sel.IsOk()) EnsureVisible(sel);
    SetFocus();
    // The 5 s timer repeats and catches a pointer that left without moving again. The 50 ms poll
    // reacts to any movement, wherever the pointer is.
    m_timer.Start(5000);
    m_lastPointer = wxGetMousePosition();
    m_pointerPoll.Start(50);
}

void CPT_TreeList::HidePopup() {
    m_timer.Stop();
    m_pointerPoll.Stop();
    if (IsShown()) Hide();
}

bool CPT_TreeList::CursorOutside() const {
    wxRect r = GetScreenRect();
    // The rectangle reaches 20 pixels above the tree, so a pointer on the path box just above it
    // does not count as outside.
    r.y -= 20;
    r.height += 20;
    return !r.Contains(wxGetMousePosition());
}

void CPT_TreeList::OnMotion(wxMouseEvent& e) {
    if (IsShown() && !m_bBusy && CursorOutside()) {
        // Capture is released first, so the hidden tree does not keep getting mouse input.
        if (HasCapture()) ReleaseMouse();
        HidePopup();
    }
    e.Skip();
}

void CPT_TreeList::OnTimer(wxTimerEvent&) {
    if (!m_bBusy && CursorOutside()) HidePopup();
}

void CPT_TreeList::OnPointerPoll(wxTimerEvent&) {
    const wxPoint now = wxGetMousePosition();
    // A still pointer changes nothing. The tree gets motion events only while the pointer is over
    // it, so this poll covers the rest.
    if (now == m_lastPointer) return;
    m_lastPointer = now;
    if (IsShown() && !m_bBusy && CursorOutside()) HidePopup();
}

std::string CPT_TreeList::ItemPath(const wxTreeItemId& item) const {
    const ItemData* d = DataOf(item);
    if (!d) return {};
    // Items with no file-system path give an empty string.
    auto p = ShellNamespace::Get().PathOf(d->list);
    return p ? *p : std::string();
}

void CPT_TreeList::OnRightDown(wxMouseEvent& e) {
    // Not skipped: the tree's own handling would select the item, and with
    // it show that folder in the pane.
    SetFocus();
    int flags = 0;
    const wxTreeItemId item = HitTest(e.GetPosition(), flags);
    // Only a click on an item's icon or label opens a menu.
    if (item.IsOk() && (flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL)))
        ShowItemMenu(item, e.GetPosition());
}

void CPT_TreeList::ShowItemMenu(const wxTreeItemId& item, const wxPoint& client) {
    using namespace shellmenu;
    // Items without a path (Desktop, Computer, Internet) can only be opened.
    MenuModel model = ItemPath(item).empty() ? MenuModel{{OPEN, "Open", {}}} : ShellItemEntries(true, {});
    wxMenu menu;
    AppendMenuModel(menu, model);
    // m_bBusy keeps focus loss and the pointer checks from hiding the popup while the menu is
    // open. wxID_NONE means the menu was dismissed.
    m_bBusy = true;
    const int id = GetPopupMenuSelectionFromUser(menu, client);
    m_bBusy = false;
    if (id != wxID_NONE) OnItemMenuChoice(item, id);
}

void CPT_TreeList::OnItemMenuChoice(const wxTreeItemId& item, int id) {
    using namespace shellmenu;
    const std::string path = ItemPath(item);
    wxWindow* top = wxGetTopLevelParent(this);
    switch (id) {
    case OPEN:
        // Selecting the item goes through OnSelChanged, which opens the folder in the list.
        SelectItem(item);
        break;
    case CUT:
    case COPY: {
        std::string error;
        if (WriteFileClipboard({path}, id == CUT, error)) {
            // The cut flag changes only when the clipboard was written.
            g_bClipboardIsCut = id == CUT;
        } else {
            BeginModalSkinning();
            wxMessageBox(wxString::FromUTF8(error), wxTheApp->GetAppDisplayName(), wxOK, top);
            EndModalSkinning();
        }
        break;
    }
    case DELETE: {
        // The flag is busy while the confirmation is up, so the popup stays. If nothing was
        // trashed, the tree is left as it is.
        m_bBusy = true;
        const FileBatchReport report = TrashAfterAsking(top, {path});
        m_bBusy = false;
        if (report.done.empty()) break;
        // The selection leaves the deleted folder (or one inside it) for its parent.
        const wxTreeItemId parent = GetItemParent(item);
        // If the selection is the deleted item or lies below it, the parent is selected before the
        // item is removed.
        for (wxTreeItemId s = GetSelection(); s.IsOk(); s = GetItemParent(s))
            if (s == item) {
                SelectItem(parent);
                break;
            }
        Delete(item);
        break;
    }
    case PROPERTIES:
        // Runs only when a verb handler is installed; otherwise the choice does nothing.
        if (auto& verbs = CXTPShellPidl::ShellVerbs()) verbs(PROPERTIES, {path});
        break;
    default: break;
    }
}

void CPT_TreeList::OnBeginDrag(wxTreeEvent& e) {
    const wxTreeItemId item = e.GetItem();
    // The Desktop has no parent folder and is not dragged; nor is an item
    // without a path.
    if (!item.IsOk() || item == GetRootItem()) return;
    const std::string path = ItemPath(item);
    if (path.empty()) return;
    // The flag is busy during the drag, and afterwards the popup hides if the pointer ended
    // outside it.
    m_bBusy = true;
    DragFiles(this, {path});
    m_bBusy = false;
    if (IsShown() && CursorOutside()) HidePopup();
}
