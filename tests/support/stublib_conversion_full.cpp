// A stand-in for the conversion library with all five entry points. Its
// behaviour comes from the environment:
//   QV_STUB_ARGS      file that receives argc, then each argument on its own line
//   QV_STUB_RESULT    StartConversion's result (default 0)
//   QV_STUB_ERROR     text GetErrorText gives (default none)
//   QV_STUB_PROGRESS  GetProgress's value while running (default 50)
//   QV_STUB_WAIT_STOP when set, StartConversion runs until StopConversion (10 s at most)
//   QV_STUB_BITRATE   GetVideoBitrate's result (default 700)
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#define STUB_API extern "C" __attribute__((visibility("default")))

namespace {
std::atomic<bool> g_stop{false};
std::atomic<int> g_progress{0};

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}
}  // namespace

STUB_API int StartConversion(int argc, char** argv) {
    if (const char* path = std::getenv("QV_STUB_ARGS")) {
        std::ofstream out(path);
        out << argc << "\n";
        for (int i = 0; i < argc; ++i) out << argv[i] << "\n";
        out << (argv[argc] == nullptr ? "NULL-terminated" : "not terminated") << "\n";
    }
    g_progress = EnvInt("QV_STUB_PROGRESS", 50);
    if (std::getenv("QV_STUB_WAIT_STOP")) {
        for (int i = 0; i < 1000 && !g_stop; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        bool stopped = g_stop.exchange(false);
        return stopped ? 255 : 0;
    }
    return EnvInt("QV_STUB_RESULT", 0);
}

STUB_API void StopConversion(void) { g_stop = true; }

STUB_API void GetErrorText(char* buffer) {
    const char* text = std::getenv("QV_STUB_ERROR");
    std::strncpy(buffer, text ? text : "", 1023);
    buffer[1023] = '\0';
}

STUB_API int GetProgress(void) { return g_progress; }

STUB_API int GetVideoBitrate(const char*) { return EnvInt("QV_STUB_BITRATE", 700); }
