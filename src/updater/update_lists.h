#pragma once
#include <string>
#include <utility>
#include <vector>

// The two list files the updater reads ("HV_config.txt": full paths,
// "HV_config_copy.txt": bare names; UTF-16LE without a byte-order mark, each
// line ended by one 0x000A code unit) and the manifest beside them: per file
// "<sha256 hex> <x or -> <name>\n", "x" for a file installed executable.

// UTF-8 to UTF-16LE bytes; a byte that is not valid UTF-8 becomes U+FFFD.
std::string Utf8ToUtf16Le(const std::string& utf8);
// UTF-16LE bytes to UTF-8; an unpaired surrogate becomes U+FFFD. An odd last
// byte is dropped.
std::string Utf16LeToUtf8(const std::string& utf16);

// Writes the lists in `tempFolder` (ending with "/") line by line. The files
// are created anew and exclusively (an existing file or link is removed first,
// never followed). Every write is flushed, so the updater can read the lists
// as soon as they are closed.
class UpdateListWriter {
public:
    UpdateListWriter() = default;
    ~UpdateListWriter();
    UpdateListWriter(const UpdateListWriter&) = delete;
    UpdateListWriter& operator=(const UpdateListWriter&) = delete;

    // False (and the reason in Error()) when either file cannot be created.
    bool Open(const std::string& tempFolder);
    bool AddFile(const std::string& name);  // one line in each list
    void Close();
    const std::string& Error() const { return m_error; }

private:
    bool WriteLine(int fd, const std::string& utf8);
    std::string m_folder;
    int m_fdFull = -1;
    int m_fdNames = -1;
    std::string m_error;
};

// Reads a list file: its lines (UTF-8), without the line ends. False when it
// cannot be read.
bool ReadUpdateList(const std::string& path, std::vector<std::string>& lines);

struct ManifestEntry {
    std::string name;
    std::string sha256;  // lower-case hex
    bool executable = false;
};
using ManifestEntries = std::vector<ManifestEntry>;

// Writes the manifest exclusively (an existing file or link removed first).
bool WriteUpdateManifest(const std::string& path, const ManifestEntries& entries);
// Reads a manifest; false when it cannot be read or a line is malformed.
bool ReadUpdateManifest(const std::string& path, ManifestEntries& entries);

// Writes `content` to a new file at `path`: an existing file or link there is
// removed first, the file is created exclusively (mode 0600), written and
// synced. False on any failure (and the half file is removed).
bool WriteNewFile(const std::string& path, const std::string& content);

// The whole file, not following a final link; false when it cannot be read or
// is larger than `limit`.
bool ReadWholeFile(const std::string& path, std::string& content, std::size_t limit);
