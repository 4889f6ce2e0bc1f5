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

    // Appends one line. A "|" inside a field is written as "/", a line end as a
    // space. The file is rewritten under a temporary name and renamed into
    // place. False when it cannot be written.
    bool AppendEntry(std::string name, std::string description, std::string installedOn,
                     std::string status);
    // Reads the newest kMaxEntries lines (whole, whatever their length), oldest
    // of them first. A missing file gives no entries.
    void Load();

    int GetCount() const { return static_cast<int>(m_aEntries.size()); }
    const UPDATEHISTORYENTRY* GetEntry(int index) const;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::vector<UPDATEHISTORYENTRY> m_aEntries;
};

// "%A, %B %d, %Y %H:%M:%S" in the C locale, whatever the user's locale.
std::string FormatInstallDate(std::time_t when);
