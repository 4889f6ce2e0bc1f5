/*
 * Manages shared-library handles from dlopen. LoadedLibrary owns one handle loaded by absolute
 * path and closes it on unload, reload, move-assignment or destruction. CanLoadLibrary opens a
 * library and closes it at once. LibraryProbe keeps every handle it opened until it is destroyed.
 */
#include "platform/library_loader.h"

#include <dlfcn.h>

#include <utility>

LoadedLibrary::LoadedLibrary(LoadedLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)) {}

LoadedLibrary& LoadedLibrary::operator=(LoadedLibrary&& other) noexcept {
    if (this != &other) {
        Unload();
        // Ownership moves here, and the source is left null so that its destructor does not close
        // the same handle a second time.
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

bool LoadedLibrary::Load(const std::string& absolutePath, std::string* error) {
    // Any earlier handle is closed first, so a failed or refused load leaves the object unloaded
    // rather than holding the old library.
    Unload();
    if (absolutePath.empty() || absolutePath[0] != '/') {
        if (error) *error = "not an absolute path: " + absolutePath;
        return false;
    }
    m_handle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle && error) {
        const char* why = dlerror();
        *error = why ? why : "cannot load " + absolutePath;
    }
    return m_handle != nullptr;
}

void* LoadedLibrary::Symbol(const char* name) const {
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

void LoadedLibrary::Unload() {
    if (m_handle) dlclose(m_handle);
    m_handle = nullptr;
}

bool CanLoadLibrary(const std::string& name) {
    if (name.empty()) return false;  // dlopen would hand back the program itself
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    dlclose(handle);
    return true;
}

LibraryProbe::~LibraryProbe() {
    // Handles are closed in reverse order of opening, so each library is released before the ones
    // that were loaded ahead of it.
    for (auto it = m_handles.rbegin(); it != m_handles.rend(); ++it) dlclose(*it);
}

bool LibraryProbe::CanLoad(const std::string& name) {
    if (name.empty()) return false;  // dlopen would hand back the program itself
    void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) return false;
    m_handles.push_back(handle);
    return true;
}
