#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ini_document.h"

// The application's settings profile: one INI file of named sections holding
// integer, string and binary values.
//
// File format (ours): "[Section]" lines, then "key=value" lines. Integers are
// decimal text, strings UTF-8 with "\\", "\n", "\r" and other control bytes
// escaped ("\xHH"), binary values base64 of the bytes. Comments, blank lines
// and lines that do not parse are kept as they are when the file is
// rewritten; reads never see them.
//
// Reads come from the copy in memory, loaded when the store is constructed
// and refreshed at every Flush. Writes change that copy at once and reach the
// disk at Flush, which takes an exclusive lock (flock on "<file>.lock"),
// re-reads the file, puts this object's writes since its last flush on top,
// writes a temporary file in the same folder, syncs it and renames it into
// place. A write interrupted half-way leaves the previous file whole.
//
// A second running copy loses nothing: a write counts as a change only when
// its value differs from the one this object first met for that key (read,
// or found before its first write) or last flushed itself. Only changes
// replace what is on disk; an unchanged value is written only where the file
// lacks the key. So a copy that saves all its settings at close keeps what
// another copy changed meanwhile.
//
// Opening the store removes the temporary files a killed flush left, and a
// file far above any real size is set aside (see data_file.h).
//
// All methods may be called from any thread. None throws.
class CProfileStore {
public:
    explicit CProfileStore(std::string path);
    ~CProfileStore() = default;
    CProfileStore(const CProfileStore&) = delete;
    CProfileStore& operator=(const CProfileStore&) = delete;

    // $XDG_CONFIG_HOME/Tarsk/Quorvane/1.2/Quorvane.ini (XDG_CONFIG_HOME, when
    // unset or not absolute, is $HOME/.config).
    static std::string DefaultPath();

    const std::string& Path() const { return m_path; }

    // A missing value, or one that is not a whole number in the 32-bit range,
    // gives nDefault. Values up to 4294967295 come back as the int of the same
    // bits, as a DWORD would.
    int GetProfileInt(const std::string& section, const std::string& key, int nDefault) const;
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& strDefault = {}) const;
    // True and the bytes in out when the value exists and is valid base64;
    // otherwise false and out is left as it was.
    bool GetProfileBinary(const std::string& section, const std::string& key,
                          std::vector<std::uint8_t>& out) const;

    void WriteProfileInt(const std::string& section, const std::string& key, int nValue);
    void WriteProfileString(const std::string& section, const std::string& key,
                            const std::string& value);
    void WriteProfileBinary(const std::string& section, const std::string& key,
                            const std::vector<std::uint8_t>& data);

    bool HasSection(const std::string& section) const;

    // Writes the pending values (see above) and reloads the copy in memory.
    // With nothing pending it only reloads. False when the file could not be
    // read or written; the pending values are then kept for the next flush.
    bool Flush();
    // Why the last Flush failed (the system's words), empty after one that
    // succeeded.
    std::string FlushError() const;
    // Some value written since the last successful Flush differs from the
    // one this object met: a change the file does not hold yet.
    bool HasUnsavedChanges() const;

private:
    struct Pending {
        std::string section, key, value;
    };

    using Key = std::pair<std::string, std::string>;  // section, key

    void SetValue(const std::string& section, const std::string& key, std::string stored);
    // Notes the value this object met for a key, unless it met one before.
    void Meet(const std::string& section, const std::string& key, std::optional<std::string> value) const;
    bool FlushLocked();

    const std::string m_path;
    mutable std::mutex m_mutex;
    IniDocument m_doc;
    std::vector<Pending> m_pending;  // in the order of their first write
    // Per key: the value this object took as the current one (nullopt: none).
    mutable std::map<Key, std::optional<std::string>> m_known;
    int m_flushError = 0;  // errno of the last failed Flush
};

// The application's own profile, opened at DefaultPath() on first use.
CProfileStore& AppProfile();
