#pragma once
#include <mutex>
#include <string>
#include <type_traits>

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

// Inside a stand-in for the library's function `name` (declared by the
// library's header): `real`, the library's own function of that name, looked
// up at the stand-in's first call; null when it cannot be had.
#define QV_ON_DEMAND_REAL(library, name) \
    static const auto real = (library).Get<std::remove_pointer_t<decltype(&::name)>>(#name)
