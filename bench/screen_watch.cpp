// Times how long after a command the screen shows something, read back from
// the X server's root window as the user would see it:
//   screen_watch X Y W H RRGGBB MIN_PIXELS TIMEOUT_MS [-- COMMAND ARGS...]
// runs COMMAND to its end (say, xdotool clicking a row), then reads the
// rectangle X Y W H every few milliseconds until at least MIN_PIXELS of its
// pixels lie within 24 of the colour RRGGBB in each channel. Prints the
// milliseconds from COMMAND's start to the first such reading, or "timeout"
// (exit status 1) when TIMEOUT_MS passed first.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

int Near(unsigned long pixel, int r, int g, int b) {
    const int pr = (pixel >> 16) & 0xff, pg = (pixel >> 8) & 0xff, pb = pixel & 0xff;
    return std::abs(pr - r) <= 24 && std::abs(pg - g) <= 24 && std::abs(pb - b) <= 24;
}

int CountNear(Display* d, int x, int y, int w, int h, int r, int g, int b) {
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, w, h, AllPlanes, ZPixmap);
    if (!image) return 0;
    int n = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) n += Near(XGetPixel(image, i, j), r, g, b);
    XDestroyImage(image);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr, "usage: screen_watch X Y W H RRGGBB MIN_PIXELS TIMEOUT_MS [-- COMMAND...]\n");
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]), w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    const unsigned long rgb = std::strtoul(argv[5], nullptr, 16);
    const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    const int least = std::atoi(argv[6]);
    const auto timeout = std::chrono::milliseconds(std::atoi(argv[7]));
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    if (argc > 9) {
        pid_t pid;
        if (posix_spawnp(&pid, argv[9], nullptr, nullptr, argv + 9, environ) != 0) return 2;
        int status;
        waitpid(pid, &status, 0);
    }
    while (Clock::now() - start < timeout) {
        if (CountNear(d, x, y, w, h, r, g, b) >= least) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            std::printf("%lld\n", static_cast<long long>(ms.count()));
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::printf("timeout\n");
    return 1;
}
