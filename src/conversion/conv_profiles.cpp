/*
 * Keeps named profiles as files in one folder. A name is checked by decoding its UTF-8 into code
 * points and testing each one against a UTF-8 locale, which keeps '/' and '.' out of saved names,
 * so folder + name + ".dat" stays inside the folder. Listing takes only the regular ".dat" files,
 * saving replaces the file through ReplaceFileAtomically, and reading keeps only the first line.
 */
#include "conversion/conv_profiles.h"
#include "platform/atomic_file.h"
#include "platform/data_file.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>
#include <wctype.h>

#include <algorithm>
#include <filesystem>

namespace conv {

namespace {

namespace fs = std::filesystem;

// Decodes UTF-8 leniently: a byte that starts no valid sequence stands for itself.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        // The sequence length comes from the lead byte: 0xxxxxxx gives 1, 110xxxxx gives 2,
        // 1110xxxx gives 3 and 11110xxx gives 4; a continuation byte or a higher lead byte gives
        // 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut short by the end of the text yields its lead byte as a code point of its
        // own.
        if (len == 0 || i + len > s.size()) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F for length 2, 0x0F for length 3 and
        // 0x07 for length 4.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = s[i + k];
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is taken as itself; decoding resumes at the next byte, so the bytes
        // that followed are read again on their own.
        if (!ok) {
            out.push_back(c);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

bool IsNameChar(char32_t c) {
    // The locale is created once and kept for every later call.
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    const auto wc = static_cast<wint_t>(c);
    if (utf8) return iswalnum_l(wc, utf8) || iswspace_l(wc, utf8);
    // Without a C.UTF-8 locale only ASCII letters, digits and white space pass, so a name with any
    // non-ASCII character is refused.
    return c < 0x80 && (iswalnum(wc) || iswspace(wc));
}

constexpr const char* kExt = ".dat";

}  // namespace

int ContainsInvalidNameChar(const std::string& utf8Name) {
    const std::u32string name = Decode(utf8Name);
    // The index counts code points, not bytes: "aé!" gives 2.
    for (size_t i = 0; i < name.size(); ++i)
        if (!IsNameChar(name[i])) return static_cast<int>(i);
    return -1;
}

bool IsValidProfileName(const std::string& utf8Name) {
    const size_t length = Decode(utf8Name).size();
    return length >= 1 && length <= kMaxProfileNameLength && ContainsInvalidNameChar(utf8Name) < 0;
}

std::vector<std::string> ListProfiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing folder is created and yields an empty list.
    if (!fs::is_directory(folder, ec)) {
        EnsureFolder(folder);
        return names;
    }
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        // Skips hidden entries and a bare ".dat" (four characters or fewer).
        if (file.empty() || file[0] == '.' || file.size() <= 4) continue;
        if (file.compare(file.size() - 4, 4, kExt) != 0) continue;
        std::error_code tec;
        if (!entry.is_regular_file(tec)) continue;
        names.push_back(file.substr(0, file.size() - 4));
    }
    // Sorted by byte value.
    std::sort(names.begin(), names.end());
    return names;
}

bool SaveProfileFile(const std::string& folder, const std::string& name, const std::string& line) {
    if (!IsValidProfileName(name)) return false;
    EnsureFolder(folder);
    const std::string target = folder + name + kExt;
    return ReplaceFileAtomically(target, line);
}

std::string ReadProfileFile(const std::string& folder, const std::string& name) {
    std::string text;
    if (ReadDataFile(folder + name + kExt, text) != DataFileRead::Ok) return {};
    // A text without a newline is returned whole.
    return text.substr(0, text.find('\n'));
}

void DeleteProfileFile(const std::string& folder, const std::string& name) {
    // Only empty names and names containing '/' are refused here; a missing file just leaves ec
    // set.
    if (name.empty() || name.find('/') != std::string::npos) return;
    std::error_code ec;
    fs::remove(folder + name + kExt, ec);
}

}  // namespace conv
