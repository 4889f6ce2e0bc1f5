/*
 * Builds the strip image as an in-memory 24-bit BMP, then publishes a video's information file and
 * strip by writing each to a temporary file and renaming it into place. g_tempNames is shared
 * state: a slot holds a temporary's name only while that file exists. WriteStripFiles clears each
 * slot once its rename succeeds, and on failure removes whatever it created.
 */
#include "strip_writer.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

// Slot 0 holds the information file's temporary name and slot 1 the strip's; an empty string means
// no temporary exists.
char g_tempNames[2][4096];

namespace {

void Put16(std::string& s, uint16_t v) {
    s += char(v & 0xff);
    s += char(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
}

// Loops because write may accept only part of the data; an interrupted call is retried, and a
// return of zero counts as failure so the loop cannot spin.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Creates a fresh temporary file beside `final`, records its name in slot and
// writes `data`; false (and nothing left) on failure.
bool WriteTemp(const std::string& final, const std::string& data, int slot) {
    std::string tmpl = final + ".XXXXXX";
    // mkstemp rewrites the six X's in place, so the name and its terminator must fit the slot.
    if (tmpl.size() >= sizeof g_tempNames[slot]) return false;
    int fd = mkstemp(tmpl.data());
    if (fd < 0) return false;
    // The name is recorded before writing begins, so the file can be removed while the write is
    // still under way.
    memcpy(g_tempNames[slot], tmpl.c_str(), tmpl.size() + 1);
    const bool ok = WriteAll(fd, data) && fsync(fd) == 0;
    if (close(fd) != 0 || !ok) {
        unlink(g_tempNames[slot]);
        g_tempNames[slot][0] = 0;
        return false;
    }
    return true;
}

void Discard(int slot) {
    if (g_tempNames[slot][0]) unlink(g_tempNames[slot]);
    g_tempNames[slot][0] = 0;
}

}  // namespace

std::string EncodeStripBmp(const std::vector<RgbFrame>& frames) {
    if (frames.empty()) return {};
    const int fw = frames[0].width, h = frames[0].height;
    const int w = fw * int(frames.size());
    // Each BMP row is padded to a multiple of four bytes: a width of 10 gives 30 bytes, rounded up
    // to 32.
    const uint32_t rowBytes = (uint32_t(w) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * uint32_t(h);
    std::string s;
    s.reserve(54 + imageBytes);
    s += "BM";
    Put32(s, 54 + imageBytes);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, uint32_t(w));
    Put32(s, uint32_t(h));  // positive: rows bottom-up
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, 0);  // no compression
    Put32(s, imageBytes);
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    std::string row(rowBytes, '\0');
    // Rows go out bottom-up, last picture row first, to match the positive height in the header.
    for (int y = h - 1; y >= 0; --y) {
        for (size_t k = 0; k < frames.size(); ++k) {
            const RgbFrame& f = frames[k];
            // A frame of another size (a resolution change) is sampled to fit.
            const int sy = f.height == h ? y : int(int64_t(y) * f.height / h);
            for (int x = 0; x < fw; ++x) {
                const int sx = f.width == fw ? x : int(int64_t(x) * f.width / fw);
                // Frame k fills columns k*fw through k*fw+fw-1; the padding bytes at the row's end
                // stay zero.
                memcpy(&row[(k * fw + x) * 3], &f.bgr[(size_t(sy) * f.width + sx) * 3], 3);
            }
        }
        s += row;
    }
    return s;
}

bool WriteStripFiles(const std::string& folder, const std::string& stem, const std::string& info,
                     const std::string& bmp, std::string& error) {
    const std::string nfoPath = folder + stem + "_s.nfo";
    const std::string bmpPath = folder + stem + "_s.bmp";
    // When the strip's temporary fails, the information file's temporary is removed too; WriteTemp
    // has already cleaned up its own file.
    if (!WriteTemp(nfoPath, info, 0) || !WriteTemp(bmpPath, bmp, 1)) {
        Discard(0);
        error = "cannot write into " + folder;
        return false;
    }
    if (rename(g_tempNames[0], nfoPath.c_str()) != 0) {
        Discard(0);
        Discard(1);
        error = "cannot write " + nfoPath;
        return false;
    }
    // The temporary no longer exists under this name, so the slot is emptied.
    g_tempNames[0][0] = 0;
    if (rename(g_tempNames[1], bmpPath.c_str()) != 0) {
        Discard(1);
        // The information file already renamed into place is removed, so no half pair is left.
        unlink(nfoPath.c_str());
        error = "cannot write " + bmpPath;
        return false;
    }
    g_tempNames[1][0] = 0;
    return true;
}
