/*
 * Converts between UTF-8 and the UTF-16LE bytes of the update lists, writes both lists through
 * UpdateListWriter, and reads and writes the hash manifest. All writers create files through
 * CreateExclusive, with O_EXCL and O_NOFOLLOW, so nothing already at a path is written through.
 * All readers go through ReadWholeFile, which caps the size (4 MiB for a list, 1 MiB for a
 * manifest) before any parsing.
 */
#include "updater/update_lists.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "updater/update_names.h"

namespace {

void PutUnit(std::string& out, unsigned unit) {
    out.push_back(static_cast<char>(unit & 0xff));
    out.push_back(static_cast<char>((unit >> 8) & 0xff));
}

void PutCodePointUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

// Loops because write may accept fewer bytes than asked; a call interrupted by a signal is
// retried, and any other error gives false with errno left set.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int CreateExclusive(const std::string& path) {
    ::unlink(path.c_str());
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace

std::string Utf8ToUtf16Le(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size() * 2);
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        // Each step starts as one replaced byte. A lead byte without enough continuation bytes
        // therefore costs only itself, and decoding resumes at the next byte.
        unsigned cp = 0xfffd;
        std::size_t len = 1;
        const unsigned c = s[i];
        auto cont = [&](std::size_t k) { return i + k < n && (s[i + k] & 0xc0) == 0x80; };
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xe0) == 0xc0 && cont(1)) {
            cp = ((c & 0x1f) << 6) | (s[i + 1] & 0x3f);
            len = 2;
            if (cp < 0x80) cp = 0xfffd;
        } else if ((c & 0xf0) == 0xe0 && cont(1) && cont(2)) {
            cp = ((c & 0x0f) << 12) | ((s[i + 1] & 0x3f) << 6) | (s[i + 2] & 0x3f);
            len = 3;
            if (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff)) cp = 0xfffd;
        } else if ((c & 0xf8) == 0xf0 && cont(1) && cont(2) && cont(3)) {
            cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3f) << 12) | ((s[i + 2] & 0x3f) << 6) |
                 (s[i + 3] & 0x3f);
            len = 4;
            if (cp < 0x10000 || cp > 0x10ffff) cp = 0xfffd;
        }
        // Code points above 0xffff become a surrogate pair: 0x1F600 minus 0x10000 is 0xF600,
        // giving 0xD83D (0xd800 | 0x3D) then 0xDE00 (0xdc00 | 0x200).
        if (cp >= 0x10000) {
            cp -= 0x10000;
            PutUnit(out, 0xd800 | (cp >> 10));
            PutUnit(out, 0xdc00 | (cp & 0x3ff));
        } else {
            PutUnit(out, cp);
        }
        i += len;
    }
    return out;
}

std::string Utf16LeToUtf8(const std::string& utf16) {
    std::string out;
    const std::size_t units = utf16.size() / 2;
    auto unit = [&](std::size_t k) {
        return static_cast<unsigned>(static_cast<unsigned char>(utf16[2 * k])) |
               (static_cast<unsigned>(static_cast<unsigned char>(utf16[2 * k + 1])) << 8);
    };
    for (std::size_t k = 0; k < units; ++k) {
        unsigned u = unit(k);
        // A high surrogate counts only when a low one follows. D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600, and both units are consumed together.
        if (u >= 0xd800 && u <= 0xdbff && k + 1 < units && unit(k + 1) >= 0xdc00 &&
            unit(k + 1) <= 0xdfff) {
            u = 0x10000 + ((u - 0xd800) << 10) + (unit(k + 1) - 0xdc00);
            ++k;
        } else if (u >= 0xd800 && u <= 0xdfff) {
            u = 0xfffd;
        }
        PutCodePointUtf8(out, u);
    }
    return out;
}

UpdateListWriter::~UpdateListWriter() { Close(); }

bool UpdateListWriter::Open(const std::string& tempFolder) {
    // Closing first releases the descriptors of an earlier Open, so the same writer can be opened
    // again.
    Close();
    m_folder = tempFolder;
    m_fdFull = CreateExclusive(tempFolder + kUpdateListFile);
    m_fdNames = CreateExclusive(tempFolder + kUpdateListCopyFile);
    if (m_fdFull < 0 || m_fdNames < 0) {
        m_error = "Cannot create the update lists in " + tempFolder + ": " + std::strerror(errno);
        Close();
        return false;
    }
    return true;
}

bool UpdateListWriter::WriteLine(int fd, const std::string& utf8) {
    // The line end is added before conversion, so each line ends with the bytes 0A 00; a closed
    // descriptor gives false without writing.
    return fd >= 0 && WriteAll(fd, Utf8ToUtf16Le(utf8 + "\n"));
}

bool UpdateListWriter::AddFile(const std::string& name) {
    // The full list gets the folder joined to the name and the copy list gets the bare name; the
    // second write is skipped when the first fails.
    if (WriteLine(m_fdFull, m_folder + name) && WriteLine(m_fdNames, name)) return true;
    m_error = "Cannot write the update lists: " + std::string(std::strerror(errno));
    return false;
}

void UpdateListWriter::Close() {
    // Each descriptor is set to -1 afterwards, so a later Close, such as the destructor's, does
    // nothing.
    for (int* fd : {&m_fdFull, &m_fdNames}) {
        if (*fd >= 0) {
            ::fsync(*fd);
            ::close(*fd);
        }
        *fd = -1;
    }
}

bool ReadWholeFile(const std::string& path, std::string& content, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    content.clear();
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) { ok = false; break; }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
        // The check follows each append, so up to one 64 KiB buffer beyond the limit may be read
        // before refusing; a file of exactly `limit` bytes passes.
        if (content.size() > limit) { ok = false; break; }
    }
    ::close(fd);
    return ok;
}

bool ReadUpdateList(const std::string& path, std::vector<std::string>& lines) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes, 4u << 20)) return false;
    const std::string text = Utf16LeToUtf8(bytes);
    lines.clear();
    std::size_t start = 0;
    // A final line without a line end is kept, while a trailing line end adds no empty last line;
    // an empty file gives no lines.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

bool WriteNewFile(const std::string& path, const std::string& content) {
    const int fd = CreateExclusive(path);
    if (fd < 0) return false;
    const bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool WriteUpdateManifest(const std::string& path, const ManifestEntries& entries) {
    std::string text;
    // The name comes last on its line, so a name holding spaces still parses back whole.
    for (const ManifestEntry& e : entries)
        text += e.sha256 + (e.executable ? " x " : " - ") + e.name + "\n";
    return WriteNewFile(path, text);
}

bool ReadUpdateManifest(const std::string& path, ManifestEntries& entries) {
    std::string text;
    if (!ReadWholeFile(path, text, 1u << 20)) return false;
    entries.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // Fixed columns: 64 hash characters, a space at 64, the flag at 65, a space at 66 and the
        // name from 67, so 68 bytes is the minimum and the name is never empty. An empty line
        // anywhere but the end fails the whole read.
        if (line.size() < 68 || line[64] != ' ' || line[66] != ' ' || (line[65] != 'x' && line[65] != '-'))
            return false;
        entries.push_back({line.substr(67), line.substr(0, 64), line[65] == 'x'});
    }
    return true;
}
