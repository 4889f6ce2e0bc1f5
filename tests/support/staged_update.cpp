#include "support/staged_update.h"

#include <signal.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <vector>

#include "platform/process_list.h"
#include "updater/update_crypto.h"
#include "updater/update_lists.h"
#include "updater/update_names.h"

namespace testsupport {

bool StageDownloadedUpdate(const std::string& tempFolder,
                           const std::vector<std::pair<std::string, std::string>>& files,
                           const std::string& version, const std::set<std::string>& executables) {
    UpdateListWriter lists;
    if (!lists.Open(tempFolder)) return false;
    ManifestEntries manifest;
    for (const auto& [name, content] : files) {
        if (!WriteNewFile(tempFolder + name, content) || !lists.AddFile(name)) return false;
        manifest.push_back({name, Sha256OfBytes(content), executables.count(name) > 0});
    }
    if (!lists.AddFile(kUpdateVersionFile)) return false;
    lists.Close();
    if (!WriteNewFile(tempFolder + kUpdateVersionFile, version)) return false;
    manifest.push_back({kUpdateVersionFile, Sha256OfBytes(version), false});
    return WriteUpdateManifest(tempFolder + kUpdateManifestFile, manifest);
}

void KillCopiesOf(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    for (const ProcessEntry& p : ListUserProcesses()) {
        if (p.exeName != name) continue;
        char target[4096];
        const std::string link = "/proc/" + std::to_string(p.pid) + "/exe";
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == path) ::kill(p.pid, SIGKILL);
    }
}

namespace {

void Be32(std::string& out, unsigned v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xff));
}

void Chunk(std::string& png, const char* type, const std::string& data) {
    Be32(png, static_cast<unsigned>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    Be32(png, static_cast<unsigned>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                          static_cast<uInt>(body.size()))));
}

}  // namespace

bool WriteLargePng(const std::string& path, unsigned width, unsigned height) {
    std::string ihdr;
    Be32(ihdr, width);
    Be32(ihdr, height);
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1-bit grey, deflate, no filter, no interlace
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) return false;
    const std::vector<unsigned char> row(1 + (width + 7) / 8, 0x55);
    std::string idat;
    std::vector<unsigned char> out(1 << 16);
    for (unsigned y = 0; y <= height; ++y) {
        const bool last = y == height;
        std::vector<unsigned char> in = row;
        in[0] = 0;  // filter type "none"
        z.next_in = last ? nullptr : in.data();
        z.avail_in = last ? 0 : static_cast<uInt>(in.size());
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", idat);
    Chunk(png, "IEND", "");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace testsupport
