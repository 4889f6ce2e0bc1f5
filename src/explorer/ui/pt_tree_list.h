#pragma once
// The folder tree of an explorer pane: Desktop and its folders, filled when
// an item is first expanded or selected. Its selection is the folder that the
// pane's list shows; it also drops down under the path box as a popup.
#include <wx/combobox.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <string>

#include "explorer/shell_namespace.h"

class CShellListCtrl;

class CPT_TreeList : public wxTreeCtrl {
public:
    CPT_TreeList(wxWindow* parent, wxWindowID id = 103);

    void AssociateList(CShellListCtrl* list);
    void AssociateCombo(wxComboBox* combo) { m_pCombo = combo; }

    // Rebuilds from the Desktop and selects its first child.
    void PopulateTree();
    // Selects the folder of a path or of a special folder's name: true when
    // its items were walked to the end. Else a path of item texts is walked
    // as far as it matches (false).
    bool SelectPath(const std::string& path);
    // Selects the child folder of the selected item with this list; false
    // when there is none.
    bool OpenChildFolder(const IdList& child);
    // The path of the selected item; empty for a virtual folder.
    std::string GetSelectedFolderPath() const;
    const IdList* GetSelectedIdList() const;
    // Refills the children of the selected item.
    void RefreshSelectedChildren();
    // Goes to the parent of the selected item, unless it is the top item;
    // false when it is.
    bool SelectParentFolder();
    // The same, then the tree takes the keyboard focus (the Up button).
    void GoUpOneLevel();

    // The drop-down under the path box of a pane.
    void TogglePopup(wxWindow* pane, wxWindow* pathBox);
    void HidePopup();
    bool IsPopupShown() const { return IsShown(); }

protected:
    // A hidden tree lays its items out when it is next shown: measuring every
    // folder's name at each change would cost the program's start, where both
    // panes fill their hidden trees.
    void DoThaw() override;
    void OnInternalIdle() override;

private:
    struct ItemData;
    ItemData* DataOf(const wxTreeItemId& item) const;
    // Appends the folder, or with `placeInOrder` puts it in its place among
    // the children in name order (one that comes after they were filled).
    wxTreeItemId AddFolder(const wxTreeItemId& parent, const IdList& list, bool placeInOrder);
    void FillChildren(const wxTreeItemId& item);
    wxTreeItemId FindChild(const wxTreeItemId& parent, const IdList& list);
    void SyncAddressCombo(const wxTreeItemId& item, const std::string& path);
    void OnExpanding(wxTreeEvent& e);
    void OnSelChanged(wxTreeEvent& e);
    void OnMotion(wxMouseEvent& e);
    void OnTimer(wxTimerEvent& e);
    void OnPointerPoll(wxTimerEvent& e);
    bool CursorOutside() const;
    // The item's menu on a right click (the selection stays), and dragging
    // an item out as the list drags its rows.
    void OnRightDown(wxMouseEvent& e);
    void ShowItemMenu(const wxTreeItemId& item, const wxPoint& client);
    void OnItemMenuChoice(const wxTreeItemId& item, int id);
    void OnBeginDrag(wxTreeEvent& e);
    std::string ItemPath(const wxTreeItemId& item) const;

    CShellListCtrl* m_pList = nullptr;
    wxComboBox* m_pCombo = nullptr;
    bool m_bTunnelling = false;
    wxTimer m_timer;
    // The popup closes on a pointer move outside it, wherever the pointer
    // is: its position is polled while the popup is shown, since the tree
    // hears of moves over itself only.
    wxTimer m_pointerPoll;
    wxPoint m_lastPointer;
    // A menu or a drag of the tree's own is open: the popup stays.
    bool m_bBusy = false;
};
