/*
 * Keeps the settings profile in memory as a parsed INI document and writes it back by merging.
 * Reads go through Meet, which records in m_known the first value seen for each key. Writes change
 * the document and queue the value in m_pending. FlushLocked rereads the file under the lock,
 * applies only pending values that differ from m_known or that the file lacks, then makes the
 * flushed values the new baseline.
 */
#include "platform/profile_store.h"
#include "platform/atomic_file.h"
#include "platform/data_file.h"
#include "platform/file_lock.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// "/x/y/a.ini" gives "/x/y", "/a.ini" gives "/" and a bare "a.ini" gives ".".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}


std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The length must divide by four, '=' may stand only in the last two places, and nothing but '='
// may follow the first one. "QQ==" passes, "Q=Q=" fails at its first '=', and the empty string
// passes.
bool IsBase64(const std::string& s) {
    if (s.size() % 4 != 0) return false;
    size_t pad = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '=') {
            if (i + 2 < s.size()) return false;
            ++pad;
        } else if (pad || !(g_ascii_isalnum(c) || c == '+' || c == '/')) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Any exception from clearing leftovers or parsing leaves an empty document, so construction never
// throws. A file that does not read as Ok also leaves the document empty.
CProfileStore::CProfileStore(std::string path) : m_path(std::move(path)) {
    try {
        RemoveStaleTemporaries(m_path);
        std::string text;
        if (ReadDataFile(m_path, text) == DataFileRead::Ok) m_doc = IniDocument::Parse(text);
    } catch (...) {
        m_doc = IniDocument();
    }
}

// try_emplace keeps the first value met, so later reads and writes never move the baseline that a
// change is measured against.
void CProfileStore::Meet(const std::string& section, const std::string& key,
                         std::optional<std::string> value) const {
    m_known.try_emplace(Key(section, key), std::move(value));
}

namespace {
// The trimmed text must be one whole number from INT_MIN to 4294967295. Values above INT_MAX wrap
// through uint32, so "4294967295" gives -1. " 12\t" gives 12, while "12x" and "" give nDefault.
int ParseInt(const std::string* v, int nDefault) {
    if (!v) return nDefault;
    std::string_view t = TrimSpaces(*v);
    long long n = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return nDefault;
    if (n < INT_MIN || n > static_cast<long long>(UINT32_MAX)) return nDefault;
    return static_cast<int>(static_cast<std::uint32_t>(n));
}
}  // namespace

std::string CProfileStore::DefaultPath() {
    return GetXdgConfigHome() + "Tarsk/Quorvane/1.2/Quorvane.ini";
}

int CProfileStore::GetProfileInt(const std::string& section, const std::string& key,
                                 int nDefault) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const int n = ParseInt(m_doc.Find(section, key), nDefault);
    // Recording the parsed number, even the default for a missing key, makes a later write of the
    // same number no change. A file holding " 7" is met as "7".
    Meet(section, key, std::to_string(n));  // as WriteProfileInt would store it
    return n;
}

std::string CProfileStore::GetProfileString(const std::string& section, const std::string& key,
                                            const std::string& strDefault) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string* v = m_doc.Find(section, key);
    std::string value = v ? *v : strDefault;
    Meet(section, key, value);
    return value;
}

bool CProfileStore::GetProfileBinary(const std::string& section, const std::string& key,
                                     std::vector<std::uint8_t>& out) const {
    // The value is copied so decoding can run after the lock is released. An invalid value is met
    // as absent.
    std::string text;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::string* v = m_doc.Find(section, key);
        const bool valid = v && IsBase64(*v);
        Meet(section, key, valid ? std::optional<std::string>(*v) : std::nullopt);
        if (!valid) return false;
        text = *v;
    }
    // An empty value stands for zero bytes, matching how WriteProfileBinary stores an empty
    // vector.
    if (text.empty()) {
        out.clear();
        return true;
    }
    gsize len = 0;
    guchar* bytes = g_base64_decode(text.c_str(), &len);
    out.assign(bytes, bytes + len);
    g_free(bytes);
    return true;
}

void CProfileStore::WriteProfileInt(const std::string& section, const std::string& key,
                                    int nValue) {
    SetValue(section, key, std::to_string(nValue));
}

void CProfileStore::WriteProfileString(const std::string& section, const std::string& key,
                                       const std::string& value) {
    SetValue(section, key, value);
}

void CProfileStore::WriteProfileBinary(const std::string& section, const std::string& key,
                                       const std::vector<std::uint8_t>& data) {
    std::string text;
    if (!data.empty()) {
        gchar* enc = g_base64_encode(data.data(), data.size());
        text = enc;
        g_free(enc);
    }
    SetValue(section, key, std::move(text));
}

bool CProfileStore::HasSection(const std::string& section) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_doc.HasSection(section);
}

void CProfileStore::SetValue(const std::string& section, const std::string& key,
                             std::string stored) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // When nothing was read first, the value held before the first write becomes the baseline, so
    // a blind write of the current value is no change.
    const std::string* before = m_doc.Find(section, key);
    Meet(section, key, before ? std::optional<std::string>(*before) : std::nullopt);
    m_doc.Set(section, key, stored);
    // One pending entry per key: it keeps the position of its first write and takes the latest
    // value.
    for (Pending& p : m_pending) {
        if (p.section == section && p.key == key) {
            p.value = std::move(stored);
            return;
        }
    }
    m_pending.push_back({section, key, std::move(stored)});
}

bool CProfileStore::Flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    bool ok = false;
    // errno is cleared so that a failure which sets none, or an exception, is reported as EIO.
    errno = 0;
    try {
        ok = FlushLocked();
    } catch (...) {
    }
    m_flushError = ok ? 0 : (errno ? errno : EIO);
    return ok;
}

bool CProfileStore::HasUnsavedChanges() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Pending& p : m_pending) {
        const auto known = m_known.find(Key(p.section, p.key));
        if (known == m_known.end() || known->second != p.value) return true;
    }
    return false;
}

std::string CProfileStore::FlushError() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_flushError ? std::strerror(m_flushError) : std::string();
}

bool CProfileStore::FlushLocked() {
    std::string text;
    // With nothing pending the file is only reread, without the lock. A failed read keeps the old
    // document and reports failure.
    if (m_pending.empty()) {
        if (ReadDataFile(m_path, text) == DataFileRead::Failed) return false;
        m_doc = IniDocument::Parse(text);
        return true;
    }

    if (!EnsureFolder(FolderOf(m_path))) return false;
    CFileLock lock(m_path);
    if (!lock.Locked()) return false;

    // Another copy may have written since we loaded: start from the file as it
    // is now, and put only our own changes on top.
    if (ReadDataFile(m_path, text) == DataFileRead::Failed) return false;
    IniDocument merged = IniDocument::Parse(text);
    for (const Pending& p : m_pending) {
        const auto known = m_known.find(Key(p.section, p.key));
        const bool changed = known == m_known.end() || known->second != p.value;
        // An unchanged value is still written where the file lacks the key, but it never
        // overwrites another copy's value.
        if (changed || !merged.Find(p.section, p.key)) merged.Set(p.section, p.key, p.value);
    }
    if (!ReplaceFileAtomically(m_path, merged.Serialize())) return false;

    // Only after the file is replaced do the flushed values become the baseline. On any earlier
    // failure, m_pending and m_known stay as they were for the next try.
    for (const Pending& p : m_pending) m_known[Key(p.section, p.key)] = p.value;
    m_doc = std::move(merged);
    m_pending.clear();
    return true;
}

// A function-local static is built on the first call and initialized only once, even when first
// reached from several threads.
CProfileStore& AppProfile() {
    static CProfileStore store(CProfileStore::DefaultPath());
    return store;
}
