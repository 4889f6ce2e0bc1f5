#include "capture/visited_site_list.h"
#include "platform/atomic_file.h"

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
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::size_t semi = text.find(';', i);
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
            if (!digits.empty() && *end == '\0' && cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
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
        i = semi;
    }
    return out;
}

std::string Tag(const std::string& text, const char* tag) {
    int position = 0;
    return UnescapeXml(GetXmlTagText(text, tag, position));
}


enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadCapped(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    out.clear();
    char buf[65536];
    while (out.size() < kMaxVisitedFileBytes) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (out.size() > kMaxVisitedFileBytes) out.resize(kMaxVisitedFileBytes);
    return ReadResult::Ok;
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
    if (index < 0 || index >= m_nCount) return nullptr;
    return &*std::next(m_list.begin(), index);
}

CVisitedSite* CVisitedSiteList::GetAt(int index) {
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
    if (url.size() < kMinVisitedUrlLength) return;
    if (m_nCount >= kMaxVisitedSites) {
        m_list.pop_back();
        --m_nCount;
    }
    m_list.push_front({url, CutUtf8(title, kMaxVisitedTitleBytes), std::move(icon), iconFile});
    ++m_nCount;
}

void CVisitedSiteList::AddOrUpdate(const std::string& url, const std::string& title, SiteIcon icon,
                                   const std::string& iconFile) {
    const std::string key = StripUrlCredentials(url);
    if (key.size() < kMinVisitedUrlLength) return;
    if (iconFile.empty()) icon = nullptr;
    const int index = FindIndex(key);
    if (index < 0) {
        InsertFront(key, title, std::move(icon), iconFile);
        return;
    }
    CVisitedSite* site = GetAt(index);
    site->m_strTitle = CutUtf8(title, kMaxVisitedTitleBytes);
    site->m_hIcon = std::move(icon);
    site->m_strIconFile = iconFile;
}

int CVisitedSiteList::RemoveByUrl(const std::string& url) {
    int i = 0;
    for (auto it = m_list.begin(); it != m_list.end(); ++it, ++i) {
        if (it->m_strUrl == url) {
            m_list.erase(it);
            --m_nCount;
            m_bShrunk = true;
            return i;
        }
    }
    return -1;
}

void CVisitedSiteList::ClearHistory() {
    m_list.clear();
    m_nCount = 0;
    m_bShrunk = true;
    m_bLoadFailed = false;  // the user chose to drop whatever the file held
    ::unlink((GetConfigFolder() + kVisitedSitesFile).c_str());
}

bool CVisitedSiteList::SaveToFile(const std::string& name) {
    if (m_bLoadFailed) return false;
    if (m_list.empty() && !m_bShrunk) return false;
    const std::string folder = GetConfigFolder();
    if (!EnsureFolder(folder)) return false;

    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child("lastvisited");
    for (const auto& site : m_list) {
        auto node = root.append_child("site");
        node.append_child("url").text() = StripUrlCredentials(site.m_strUrl).c_str();
        node.append_child("desc").text() = CutUtf8(Utf8Lenient(site.m_strTitle), kMaxVisitedTitleBytes).c_str();
        node.append_child("icon").text() = site.m_strIconFile.c_str();
    }
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return ReplaceFileAtomically(folder + name, out.str());
}

void CVisitedSiteList::LoadFromFile(const std::string& name) {
    m_list.clear();
    m_nCount = 0;
    m_bLoadFailed = false;
    m_bShrunk = false;
    std::string raw;
    const ReadResult read = ReadCapped(GetConfigFolder() + name, raw);
    if (read == ReadResult::Missing) return;
    if (read == ReadResult::Failed) {
        m_bLoadFailed = true;
        return;
    }
    if (raw.empty()) return;
    const std::string text = Utf8Lenient(raw);
    int position = 0;
    const std::string body = GetXmlTagText(text, "lastvisited", position);
    int sitePosition = 0;
    bool any = false;
    for (;;) {
        const std::string siteText = GetXmlTagText(position > 0 ? body : text, "site", sitePosition);
        if (siteText.empty()) break;
        any = true;
        if (m_nCount >= kMaxSitesFromFile) continue;
        m_list.push_back({Tag(siteText, "url"), CutUtf8(Tag(siteText, "desc"), kMaxVisitedTitleBytes), nullptr,
                          Tag(siteText, "icon")});
        ++m_nCount;
    }
    // Damage that left no site readable: keep the file for the user.
    if (!any && body.empty() && text.find("<lastvisited") == std::string::npos) m_bLoadFailed = true;
}
