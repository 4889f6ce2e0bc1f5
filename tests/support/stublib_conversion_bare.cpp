// A stand-in for the conversion library that has StartConversion only: it
// sleeps QV_STUB_SLEEP_MS (default 0) and returns QV_STUB_RESULT (default 1).
#include <chrono>
#include <cstdlib>
#include <thread>

extern "C" __attribute__((visibility("default"))) int StartConversion(int, char**) {
    const char* sleep = std::getenv("QV_STUB_SLEEP_MS");
    if (sleep && *sleep) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(sleep)));
    const char* result = std::getenv("QV_STUB_RESULT");
    return result && *result ? std::atoi(result) : 1;
}
