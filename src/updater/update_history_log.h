#pragma once
#include <ctime>
#include <string>
#include <vector>

// The update history: one line per installation, oldest first, in the file
// GetPreferencesFilePath() + ".log":
//   name|extra description|Installed on:<date>|Status Successfully installed.

struct UPDATEHISTORYENTRY {
    std::string strName;
    std::string strDescription;
    std::string strInstalledOn;
    std::string strStatus;
};

class CUpdateHistoryLog {
public:
    static constexpr int kMaxEntries = 200;

    CUpdateHistoryLog();                                  // the user's history file
    explicit CUpdateHistoryLog(std::string path);

    // Appends one line at the end of the file, in place: what is there is
    // never read back or rewritten. A "|" inside a field is written as "/", a
    // line end as a space. The folder is created when missing. False, with the
    // reason in Error(), when the line could not be written whole. A file the
    // user replaced by a symbolic link is written through it.
    bool AppendEntry(std::string name, std::string description, std::string installedOn,
                     std::string status);
    // Reads the newest kMaxEntries lines, oldest of them first, from at most
    // the last kMaxReadBytes of the file (a longer first line is cut). A
    // missing or unreadable file gives no entries.
    void Load();
    static constexpr std::size_t kMaxReadBytes = 4u << 20;
    const std::string& Error() const { return m_error; }

    int GetCount() const { return static_cast<int>(m_aEntries.size()); }
    const UPDATEHISTORYENTRY* GetEntry(int index) const;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_error;
    std::vector<UPDATEHISTORYENTRY> m_aEntries;
};

// "%A, %B %d, %Y %H:%M:%S" in the C locale, whatever the user's locale.
std::string FormatInstallDate(std::time_t when);
