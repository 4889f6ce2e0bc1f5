/*
 * Symbol opens the library under call_once on its first call only, and it looks up the name on
 * every call. A failed open is never retried, so each later call returns null.
 */
#include "platform/on_demand_library.h"

#include <dlfcn.h>

#include <cstdio>

void* OnDemandLibrary::Symbol(const char* name) {
    std::call_once(m_once, [this] {
        m_handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) std::fprintf(stderr, "Quorvane: cannot load %s: %s\n", m_soname, dlerror());
    });
    if (!m_handle) return nullptr;
    void* symbol = dlsym(m_handle, name);
    if (!symbol) std::fprintf(stderr, "Quorvane: %s has no %s\n", m_soname, name);
    return symbol;
}
