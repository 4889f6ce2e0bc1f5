/*
 * Keeps the address box's visited sites in memory and merges them into the shared XML file on
 * save. The list records what it changed since load or last save in m_added, m_removed and
 * m_bCleared. SaveToFile takes the file lock, rereads the file with ReadSites, applies only those
 * changes to what is on disk, writes through ReplaceFileAtomically, and then forgets the changes.
 * Reading uses the plain tag reader plus UnescapeXml, so a damaged file still yields the sites it
 * can; writing goes through pugixml. LoadFromFile resets the change sets and decides whether
 * saving is allowed.
 */
#include "capture/visited_site_list.h"
#include "platform/atomic_file.h"
#include "platform/data_file.h"
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <pugixml.hpp>
#include <sstream>
#include <utility>

#include "capture/capture_text.h"
#include "capture/xml_tag_text.h"
#include "platform/paths.h"

namespace {

// The entities a writer of this file produces, plus numeric ones.
std::string UnescapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // An unknown or malformed reference is kept as a literal '&', and the text after it is copied
    // as it stands.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::size_t semi = text.find(';', i);
        // No ';' within ten characters means this '&' starts no reference.
        if (semi == std::string::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        const std::string name = text.substr(i + 1, semi - i - 1);
        std::string rep;
        if (name == "amp") rep = "&";
        else if (name == "lt") rep = "<";
        else if (name == "gt") rep = ">";
        else if (name == "quot") rep = "\"";
        else if (name == "apos") rep = "'";
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            char* end = nullptr;
            const std::string digits = name.substr(hex ? 2 : 1);
            const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            // All digits must be used, and the value must be a Unicode scalar, so "&#0;", "&#x;",
            // surrogates such as "&#xD800;" and values past 0x10FFFF stay literal.
            if (!digits.empty() && *end == '\0' && cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                // Encoded as UTF-8: "&#233;" is 0xE9, below 0x800, and becomes the two bytes 0xC3
                // 0xA9.
                if (cp < 0x80) rep += static_cast<char>(cp);
                else if (cp < 0x800) {
                    rep += static_cast<char>(0xC0 | (cp >> 6));
                    rep += static_cast<char>(0x80 | (cp & 0x3F));
                } else if (cp < 0x10000) {
                    rep += static_cast<char>(0xE0 | (cp >> 12));
                    rep += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    rep += static_cast<char>(0x80 | (cp & 0x3F));
                } else {
                    rep += static_cast<char>(0xF0 | (cp >> 18));
                    rep += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                    rep += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    rep += static_cast<char>(0x80 | (cp & 0x3F));
                }
            }
        }
        if (rep.empty()) {
            out += '&';
            continue;
        }
        out += rep;
        // i jumps to the ';', and the loop's ++i moves past it.
        i = semi;
    }
    return out;
}

std::string Tag(const std::string& text, const char* tag) {
    // Each call reads the first such element of one site entry from its start; a missing tag gives
    // empty.
    int position = 0;
    return UnescapeXml(GetXmlTagText(text, tag, position));
}


// Missing means there is no file. SetAside means the file was moved away as damaged and nothing
// was read. Failed means it is damaged and still in place.
enum class SitesRead { Ok, Missing, SetAside, Failed };

// The sites of the file, newest first, at most maxSites. A file that cannot
// be read, or holds no visited-sites list at all (damage that left no site
// readable), is set aside (SetAside, no sites); Failed only when it could not
// be set aside either.
SitesRead ReadSites(const std::string& path, std::size_t maxSites, std::list<CVisitedSite>& sites) {
    sites.clear();
    std::string raw;
    const DataFileRead read = ReadDataFile(path, raw);
    if (read == DataFileRead::Missing) return SitesRead::Missing;
    if (read == DataFileRead::SetAside) return SitesRead::SetAside;
    // The list is cleared first so that a partly read list never comes back with SetAside or
    // Failed.
    const auto setAside = [&] {
        sites.clear();
        return SetAsideDamagedDataFile(path) ? SitesRead::SetAside : SitesRead::Failed;
    };
    if (read == DataFileRead::Failed) return setAside();
    // An empty file is a valid empty list, not damage.
    if (raw.empty()) return SitesRead::Ok;
    const std::string text = Utf8Lenient(raw);
    int position = 0;
    const std::string body = GetXmlTagText(text, "lastvisited", position);
    int sitePosition = 0;
    bool any = false;
    for (;;) {
        // Sites are searched inside <lastvisited> when it was found (position moved past it), else
        // in the whole text, so a file that lost its root tags still yields its entries.
        const std::string siteText = GetXmlTagText(position > 0 ? body : text, "site", sitePosition);
        if (siteText.empty()) break;
        any = true;
        // Entries past maxSites are skipped; files are written newest first, so the oldest are the
        // ones lost.
        if (sites.size() >= maxSites) continue;
        // The icon handle starts null; only its cache file name is read.
        sites.push_back({Tag(siteText, "url"), CutUtf8(Tag(siteText, "desc"), kMaxVisitedTitleBytes), nullptr,
                         Tag(siteText, "icon")});
    }
    // Only text with no site, no list body and no "<lastvisited" at all is damage, so
    // "<lastvisited/>" reads as an empty list.
    if (!any && body.empty() && text.find("<lastvisited") == std::string::npos) return setAside();
    return SitesRead::Ok;
}

}  // namespace

std::string StripUrlCredentials(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const std::size_t host = scheme + 3;
    const std::size_t end = url.find_first_of("/?#", host);
    const std::size_t at = url.rfind('@', end == std::string::npos ? std::string::npos : end - 1);
    if (at == std::string::npos || at < host) return url;
    return url.substr(0, host) + url.substr(at + 1);
}

const CVisitedSite* CVisitedSiteList::GetAt(int index) const {
    // m_nCount bounds the index; reaching the site walks the list, so the cost grows with the
    // index.
    if (index < 0 || index >= m_nCount) return nullptr;
    return &*std::next(m_list.begin(), index);
}

CVisitedSite* CVisitedSiteList::GetAt(int index) {
    // The const overload does the work; the cast only removes the constness that call added, since
    // *this is not const here.
    return const_cast<CVisitedSite*>(std::as_const(*this).GetAt(index));
}

int CVisitedSiteList::FindIndex(const std::string& url) const {
    int i = 0;
    for (const auto& site : m_list) {
        if (site.m_strUrl == url) return i;
        ++i;
    }
    return -1;
}

void CVisitedSiteList::InsertFront(const std::string& url, const std::string& title, SiteIcon icon,
                                   const std::string& iconFile) {
    // A too-short address is ignored and is not noted as a change.
    if (url.size() < kMinVisitedUrlLength) return;
    // A full list drops its oldest site first, so the count stays at most kMaxVisitedSites. The
    // dropped site is not marked removed, so a save leaves it in the file.
    if (m_nCount >= kMaxVisitedSites) {
        m_list.pop_back();
        --m_nCount;
    }
    m_list.push_front({url, CutUtf8(title, kMaxVisitedTitleBytes), std::move(icon), iconFile});
    ++m_nCount;
    // Noting it as added makes the next save write it even when the file lacks it.
    NoteAdded(url);
}

void CVisitedSiteList::NoteAdded(const std::string& url) {
    // Added and removed exclude each other, so the latest action on an address is what a save
    // applies.
    m_added.insert(url);
    m_removed.erase(url);
}

void CVisitedSiteList::AddOrUpdate(const std::string& url, const std::string& title, SiteIcon icon,
                                   const std::string& iconFile) {
    const std::string key = StripUrlCredentials(url);
    if (key.size() < kMinVisitedUrlLength) return;
    // An icon with no file name is dropped, so memory matches what a save can store.
    if (iconFile.empty()) icon = nullptr;
    const int index = FindIndex(key);
    if (index < 0) {
        InsertFront(key, title, std::move(icon), iconFile);
        return;
    }
    CVisitedSite* site = GetAt(index);
    // A known site is updated where it stands; it does not move to the front.
    site->m_strTitle = CutUtf8(title, kMaxVisitedTitleBytes);
    site->m_hIcon = std::move(icon);
    site->m_strIconFile = iconFile;
    NoteAdded(key);
}

int CVisitedSiteList::RemoveByUrl(const std::string& url) {
    int i = 0;
    for (auto it = m_list.begin(); it != m_list.end(); ++it, ++i) {
        if (it->m_strUrl == url) {
            // Marking it removed makes the save drop it even from a file another copy wrote.
            m_added.erase(url);
            m_removed.insert(url);
            m_list.erase(it);
            --m_nCount;
            return i;
        }
    }
    return -1;
}

void CVisitedSiteList::ClearHistory() {
    m_list.clear();
    m_nCount = 0;
    m_added.clear();
    m_removed.clear();
    // m_bCleared alone makes the next save write, even when no site was added.
    m_bCleared = true;
    m_bLoadFailed = false;  // the user chose to drop whatever the file held
    ::unlink((GetConfigFolder() + kVisitedSitesFile).c_str());
}

bool CVisitedSiteList::SaveToFile(const std::string& name) {
    // A file that could neither be read nor set aside at load is never overwritten.
    if (m_bLoadFailed) return false;
    // When nothing changed, no lock is taken and nothing is written.
    if (m_added.empty() && m_removed.empty() && !m_bCleared) return false;
    const std::string folder = GetConfigFolder();
    if (!EnsureFolder(folder)) return false;
    const std::string path = folder + name;
    // The lock is held from the reread through the write, so the merge starts from the file as it
    // is now.
    CFileLock lock(path);
    if (!lock.Locked()) return false;

    std::list<CVisitedSite> onDisk;
    const SitesRead disk = ReadSites(path, kMaxVisitedSites, onDisk);
    if (disk == SitesRead::Failed) return false;
    // A file damaged since the load was set aside: this list is then the
    // best copy there is, and is written whole.
    const bool whole = disk == SitesRead::SetAside;
    std::set<std::string> onDiskUrls;
    for (const auto& site : onDisk) onDiskUrls.insert(site.m_strUrl);

    // Our new sites first, in our order; then the file's, with our updates in
    // their place and our removals left out.
    std::vector<const CVisitedSite*> merged;
    // First pass: every site of ours when the file was set aside, else only those we added that
    // the file lacks; sites the file already has are placed in the second pass.
    for (const auto& site : m_list)
        if ((whole || m_added.count(site.m_strUrl)) && !onDiskUrls.count(site.m_strUrl)) merged.push_back(&site);
    for (const auto& site : onDisk) {
        if (m_removed.count(site.m_strUrl)) continue;
        // A file site we updated takes our entry in the file's position. If our copy fell off the
        // end of the full list, FindIndex gives -1 and the file's copy stays.
        const int ours = m_added.count(site.m_strUrl) ? FindIndex(site.m_strUrl) : -1;
        merged.push_back(ours >= 0 ? GetAt(ours) : &site);
    }
    // Cutting to kMaxVisitedSites drops the oldest file entries first, because our new sites lead.
    if (merged.size() > static_cast<std::size_t>(kMaxVisitedSites)) merged.resize(kMaxVisitedSites);

    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child("lastvisited");
    for (const CVisitedSite* site : merged) {
        auto node = root.append_child("site");
        // Credentials are stripped again on write, so entries taken from the file lose them as
        // well.
        node.append_child("url").text() = StripUrlCredentials(site->m_strUrl).c_str();
        node.append_child("desc").text() = CutUtf8(Utf8Lenient(site->m_strTitle), kMaxVisitedTitleBytes).c_str();
        node.append_child("icon").text() = site->m_strIconFile.c_str();
    }
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    // On a failed write the change sets stay, so a later save tries them again.
    if (!ReplaceFileAtomically(path, out.str())) return false;
    m_added.clear();
    m_removed.clear();
    m_bCleared = false;
    return true;
}

void CVisitedSiteList::LoadFromFile(const std::string& name) {
    // The change sets are reset, because what is loaded is the file itself, not a change to it.
    m_added.clear();
    m_removed.clear();
    m_bCleared = false;
    const std::string path = GetConfigFolder() + name;
    RemoveStaleTemporaries(path);
    // Only Failed blocks later saves; a set-aside file gives an empty list, which a save may write
    // as the new file.
    m_bLoadFailed = ReadSites(path, kMaxSitesFromFile, m_list) == SitesRead::Failed;
    m_nCount = static_cast<int>(m_list.size());
}
