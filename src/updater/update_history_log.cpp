/*
 * Keeps the update history as a text file with bar-separated fields, one line per installation.
 * AppendEntry adds a single synced line through an append-only descriptor and first repairs a
 * missing line end. Load reads a bounded tail of the file into entries held by the object, which
 * GetCount and GetEntry then expose. FormatInstallDate builds the date text the same way whatever
 * the user's locale.
 */
#include "updater/update_history_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>

#include "platform/paths.h"

namespace {

// A bar would split a field in two on loading, and a line end would start a new entry, so both are
// replaced.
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
    m_error.clear();
    const std::size_t slash = m_path.rfind('/');
    if (slash != std::string::npos && !EnsureFolder(m_path.substr(0, slash + 1))) {
        m_error = "Cannot create the folder of " + m_path + ": " + std::strerror(errno);
        return false;
    }
    // O_APPEND puts each write at the current end of the file; a newly created file is readable
    // and writable by its owner only.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = "Cannot open " + m_path + ": " + std::strerror(errno);
        return false;
    }
    std::string line = CleanField(name) + "|" + CleanField(description) + "|" + CleanField(installedOn) +
                       "|" + CleanField(status) + "\n";
    // A last line without its end (a write cut short) gets one first.
    struct stat st {};
    char last = '\n';
    // The write-only descriptor cannot read, so the last byte is read through a second one. An
    // empty file, a non-regular file or a failed read counts as ending in a newline.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const int rd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (rd >= 0) {
            if (::pread(rd, &last, 1, st.st_size - 1) != 1) last = '\n';
            ::close(rd);
        }
    }
    if (last != '\n') line.insert(line.begin(), '\n');
    const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                    ::fsync(fd) == 0;
    if (!ok) m_error = "Cannot write " + m_path + ": " + std::strerror(errno);
    ::close(fd);
    return ok;
}

void CUpdateHistoryLog::Load() {
    m_aEntries.clear();
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    std::string content;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Reads only the last kMaxReadBytes: a 5 MiB file is read from offset 1 MiB, and a 3 MiB
        // file from 0.
        const off_t from = st.st_size > static_cast<off_t>(kMaxReadBytes)
                               ? st.st_size - static_cast<off_t>(kMaxReadBytes) : 0;
        content.resize(static_cast<std::size_t>(st.st_size - from));
        std::size_t got = 0;
        while (got < content.size()) {
            const ssize_t n = ::pread(fd, content.data() + got, content.size() - got,
                                      from + static_cast<off_t>(got));
            // An interrupted read is retried; end of file or an error stops with what was read,
            // and content is shrunk to that size.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        content.resize(got);
        // Reading from the middle: the first, partial line is not an entry.
        if (from > 0) {
            const std::size_t nl = content.find('\n');
            content.erase(0, nl == std::string::npos ? content.size() : nl + 1);
        }
    }
    ::close(fd);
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
            // A line with fewer than three bars fills the fields it has and leaves the rest empty;
            // any bars after the third stay in the status.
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
    // Day and month names come from the C locale; strftime_l returns 0 when the text does not fit
    // in 128 bytes, which gives an empty string.
    const std::size_t n = strftime_l(text, sizeof text, "%A, %B %d, %Y %H:%M:%S", &local, c);
    freelocale(c);
    return std::string(text, n);
}
