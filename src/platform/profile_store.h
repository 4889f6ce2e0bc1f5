#pragma once
#include <cstdint>
#include <mutex>
#include <string>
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
// re-reads the file, replaces only the keys this object wrote since its last
// flush, writes a temporary file in the same folder, syncs it and renames it
// into place. A second process writing other keys therefore loses nothing,
// and a write interrupted half-way leaves the previous file whole.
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

private:
    struct Pending {
        std::string section, key, value;
    };

    void SetValue(const std::string& section, const std::string& key, std::string stored);
    bool FlushLocked();

    const std::string m_path;
    mutable std::mutex m_mutex;
    IniDocument m_doc;
    std::vector<Pending> m_pending;  // in the order of their first write
};

// The application's own profile, opened at DefaultPath() on first use.
CProfileStore& AppProfile();
