#pragma once
#include <memory>
#include <string>

class CFilePropDlg;
class CShellListCtrl;

// An icon handed along with a request. The pane's side derives from it to hold
// the real image; destroying the object destroys the icon.
struct DetailsIcon {
    virtual ~DetailsIcon() = default;
};

// One job of the details worker, made by CFilePropDlg::RequestDetails and
// freed when its job ends.
struct DETAILSREQUEST {
    CFilePropDlg* pPane = nullptr;
    std::string strName;  // the item's name, or the current path
    // The selection (g_strCurrentPath) the request was made for: once the
    // user has moved on, what the job found out is dropped.
    std::string strSelection;
    std::string strPath;  // full path; empty for an item without one
    CShellListCtrl* pList = nullptr;
    std::string strType, strModified, strSize, strCreated;
    // The item's icon, owned until a rebuild takes it.
    std::unique_ptr<DetailsIcon> hIcon;
    // The request came with an icon (from a file list); stays true after the
    // icon has been handed over.
    bool bListed = false;
};
