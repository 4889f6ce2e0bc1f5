#pragma once
#include <mutex>
#include <string>

// A shared library the program loads when it first calls into it, not at
// start: its loading, relocation and start-up code are paid by the first use.
class OnDemandLibrary {
public:
    explicit OnDemandLibrary(const char* soname) : m_soname(soname) {}
    OnDemandLibrary(const OnDemandLibrary&) = delete;
    OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

    // The named function, or null when the library or the function is
    // missing (the reason is written to stderr once).
    void* Symbol(const char* name);

    template <class Function>
    Function* Get(const char* name) {
        return reinterpret_cast<Function*>(Symbol(name));
    }

private:
    const char* m_soname;
    std::once_flag m_once;
    void* m_handle = nullptr;
};
