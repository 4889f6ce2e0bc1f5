/*
 * Maps registry-key calls onto one section of a CProfileStore. Open accepts only a current-user
 * path naming an existing section, SetDWordValue writes integers there, and Close flushes the
 * store only if something was written.
 */
#include "platform/registry_key.h"

#include <string_view>

#include "platform/profile_store.h"

CRegistryKey::CRegistryKey() : CRegistryKey(AppProfile()) {}

CRegistryKey::CRegistryKey(CProfileStore& store) : m_store(store) {}

CRegistryKey::~CRegistryKey() { Close(); }

bool CRegistryKey::Open(RegistryRoot root, const std::string& path, RegistryAccess /*access*/) {
    Close();
    m_strPath = path;
    m_bLastResult = false;
    if (root != RegistryRoot::CurrentUser) return false;

    std::string_view prefix = kProfileKeyPath;
    std::string_view p = path;
    // The path must be the profile key, a backslash and a non-empty name.
    // "<kProfileKeyPath>\Settings" opens section "Settings", the bare profile key fails, and a
    // deeper name fails just below.
    if (p.size() <= prefix.size() + 1 || p.substr(0, prefix.size()) != prefix ||
        p[prefix.size()] != '\\')
        return false;
    std::string section(p.substr(prefix.size() + 1));
    if (section.find('\\') != std::string::npos || !m_store.HasSection(section)) return false;

    m_strSection = std::move(section);
    m_bOpen = true;
    m_bLastResult = true;
    return true;
}

bool CRegistryKey::SetDWordValue(const std::string& name, std::uint32_t value) {
    m_bLastResult = m_bOpen;
    if (!m_bOpen) return false;
    m_store.WriteProfileInt(m_strSection, name, static_cast<int>(value));
    m_bWritten = true;
    return true;
}

bool CRegistryKey::Close() {
    if (!m_bOpen) {
        m_strPath.clear();
        return m_bLastResult;
    }
    bool ok = m_bWritten ? m_store.Flush() : true;
    m_bOpen = false;
    m_bWritten = false;
    m_strSection.clear();
    m_strPath.clear();
    m_bLastResult = ok;
    return ok;
}
