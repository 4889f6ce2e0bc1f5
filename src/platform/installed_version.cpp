#include "platform/installed_version.h"

#include <cstdio>
#include <memory>

#include "platform/paths.h"

std::string g_strProgramVersion;

namespace {

// The line is read as a narrow text line: at most 254 bytes, the line break
// included when it falls within them, CR-LF read as LF.
constexpr int kLineBuffer = 255;
constexpr size_t kVersionChars = 10;

// Each byte of the file becomes one character.
std::string BytesToText(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

}  // namespace

std::string GetInstalledVersionFrom(const std::string& programFolder) {
    if (!g_strProgramVersion.empty()) return g_strProgramVersion;

    std::unique_ptr<FILE, int (*)(FILE*)> file(
        std::fopen((programFolder + "version.info").c_str(), "rb"), &std::fclose);
    if (!file) {
        g_strProgramVersion = "0000.00.00";
        return g_strProgramVersion;
    }
    std::string line;
    int c;
    while (line.size() < kLineBuffer - 1 && (c = std::fgetc(file.get())) != EOF) {
        if (c == '\r') {
            int next = std::fgetc(file.get());
            if (next == '\n') c = '\n';
            else if (next != EOF) std::ungetc(next, file.get());
        }
        line += static_cast<char>(c);
        if (c == '\n') break;
    }
    g_strProgramVersion = BytesToText(line.substr(0, kVersionChars));
    return g_strProgramVersion;
}

std::string GetInstalledVersion() { return GetInstalledVersionFrom(GetProgramFolder()); }
