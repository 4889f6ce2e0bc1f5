#include "updater/update_history_log.h"
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <locale.h>

#include "platform/paths.h"
#include "updater/update_lists.h"

namespace {

std::string CleanField(std::string field) {
    for (char& c : field) {
        if (c == '|') c = '/';
        else if (c == '\n' || c == '\r') c = ' ';
    }
    return field;
}

}  // namespace

CUpdateHistoryLog::CUpdateHistoryLog() : m_path(GetPreferencesFilePath() + ".log") {}

CUpdateHistoryLog::CUpdateHistoryLog(std::string path) : m_path(std::move(path)) {}

bool CUpdateHistoryLog::AppendEntry(std::string name, std::string description,
                                    std::string installedOn, std::string status) {
    std::string content;
    ReadWholeFile(m_path, content, 64u << 20);  // a missing file starts empty
    if (!content.empty() && content.back() != '\n') content += '\n';
    content += CleanField(name) + "|" + CleanField(description) + "|" + CleanField(installedOn) +
               "|" + CleanField(status) + "\n";
    return ReplaceFileAtomically(m_path, content);
}

void CUpdateHistoryLog::Load() {
    m_aEntries.clear();
    std::string content;
    if (!ReadWholeFile(m_path, content, 64u << 20)) return;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    const std::size_t first = lines.size() > kMaxEntries ? lines.size() - kMaxEntries : 0;
    for (std::size_t i = first; i < lines.size(); ++i) {
        UPDATEHISTORYENTRY entry;
        std::string* fields[] = {&entry.strName, &entry.strDescription, &entry.strInstalledOn,
                                 &entry.strStatus};
        std::size_t pos = 0;
        for (int f = 0; f < 4; ++f) {
            const std::size_t bar = lines[i].find('|', pos);
            // The status takes the rest of the line.
            if (bar == std::string::npos || f == 3) {
                *fields[f] = lines[i].substr(pos);
                break;
            }
            *fields[f] = lines[i].substr(pos, bar - pos);
            pos = bar + 1;
        }
        m_aEntries.push_back(std::move(entry));
    }
}

const UPDATEHISTORYENTRY* CUpdateHistoryLog::GetEntry(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &m_aEntries[static_cast<std::size_t>(index)];
}

std::string FormatInstallDate(std::time_t when) {
    std::tm local{};
    if (!localtime_r(&when, &local)) return {};
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c == static_cast<locale_t>(0)) return {};
    char text[128];
    const std::size_t n = strftime_l(text, sizeof text, "%A, %B %d, %Y %H:%M:%S", &local, c);
    freelocale(c);
    return std::string(text, n);
}
