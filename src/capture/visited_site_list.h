#pragma once
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The sites the web-address box offers in its drop-down, newest first, kept
// in "visitedvideos.xml" in the configuration folder.

// The icon of a site as the window side loaded it; opaque here.
using SiteIcon = std::shared_ptr<const void>;

struct CVisitedSite {
    std::string m_strUrl;       // the key: compared exactly
    std::string m_strTitle;     // element "desc"
    SiteIcon m_hIcon;           // null until loaded
    std::string m_strIconFile;  // file name in the favicon cache; empty: no icon
};

inline constexpr int kMaxVisitedSites = 150;
inline constexpr int kMaxSitesFromFile = 149;
inline constexpr std::size_t kMinVisitedUrlLength = 5;
inline constexpr std::size_t kMaxVisitedTitleBytes = 1999;
inline constexpr const char* kVisitedSitesFile = "visitedvideos.xml";

// The address without a "user:password@" part, which is never stored.
std::string StripUrlCredentials(const std::string& url);

class CVisitedSiteList {
public:
    // Site at `index` (0 = newest), or null.
    const CVisitedSite* GetAt(int index) const;
    CVisitedSite* GetAt(int index);
    int GetCount() const { return m_nCount; }
    // Position of the site with exactly this address, or -1.
    int FindIndex(const std::string& url) const;
    // A new site at the front (an address shorter than 5 characters is
    // ignored); a full list lets its oldest site go.
    void InsertFront(const std::string& url, const std::string& title, SiteIcon icon,
                     const std::string& iconFile);
    // Updates a known address in place, else inserts it at the front. The
    // address is stored without credentials; no icon file means no icon.
    void AddOrUpdate(const std::string& url, const std::string& title, SiteIcon icon,
                     const std::string& iconFile);
    // Removes the site with exactly this address; its former position, or -1.
    int RemoveByUrl(const std::string& url);
    // Forgets every site and deletes the file. The message to the user is the
    // caller's.
    void ClearHistory();

    // `name` is a file name inside GetConfigFolder(). Saving merges under the
    // file's lock: the file as it is now (another running copy may have
    // written it), plus the sites this list added or updated, minus the ones
    // it removed, since it was loaded or last saved; new sites go to the
    // front, updated ones keep their place. The list in memory is not
    // changed. Nothing is written when this list changed nothing, or when the
    // file (at load or now) could neither be read nor set aside. Writing goes
    // through a temporary file (mode 0600) renamed into place. True when the
    // file was written.
    bool SaveToFile(const std::string& name);
    // Replaces the list by the file's sites (at most 149, the newest). A
    // missing file gives an empty list; an unreadable one, or one without a
    // list element, is set aside as "<name>.bad" with a message and gives an
    // empty list (one that cannot be set aside gives an empty list that will
    // not overwrite it). Removes the temporary files a killed save left.
    void LoadFromFile(const std::string& name);
    bool LoadFailed() const { return m_bLoadFailed; }

private:
    void NoteAdded(const std::string& url);

    std::list<CVisitedSite> m_list;
    int m_nCount = 0;
    bool m_bLoadFailed = false;
    // What this list changed since it was loaded or last saved.
    std::set<std::string> m_added;    // added or updated addresses
    std::set<std::string> m_removed;  // removed addresses
    bool m_bCleared = false;          // the history was cleared
};
