/*
 * Copies one descriptor to another through a 64 KiB buffer until end of file, showing each chunk
 * to the observer before writing it.
 */
#include "platform/descriptor_copy.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

bool CopyDescriptor(int in, int out, const std::function<void(const char*, std::size_t)>& seen) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) return true;
        if (n < 0) return false;
        if (seen) seen(buffer.data(), static_cast<std::size_t>(n));
        // A write may take only part of a chunk, so the rest is written from the first unsent
        // byte.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return false;
            done += w;
        }
    }
}
