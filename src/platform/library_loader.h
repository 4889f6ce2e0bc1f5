#pragma once
#include <string>
#include <vector>

// Loading shared libraries. Our own libraries are loaded by absolute path from
// the program folder, never through the search path.

class LoadedLibrary {
public:
    LoadedLibrary() = default;
    ~LoadedLibrary() { Unload(); }
    LoadedLibrary(LoadedLibrary&& other) noexcept;
    LoadedLibrary& operator=(LoadedLibrary&& other) noexcept;
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // Loads the library at `absolutePath` with every symbol resolved now. A
    // relative path is refused. On failure `error` (when given) tells why.
    bool Load(const std::string& absolutePath, std::string* error = nullptr);
    bool IsLoaded() const { return m_handle != nullptr; }
    // Address of a symbol, or null.
    void* Symbol(const char* name) const;
    template <class Fn>
    Fn Function(const char* name) const {
        return reinterpret_cast<Fn>(Symbol(name));
    }
    void Unload();

private:
    void* m_handle = nullptr;
};

// Loads a library by its bare name in the system's search order and frees it
// at once; true when it loaded.
bool CanLoadLibrary(const std::string& name);

// Loads libraries by bare name in the system's search order with lazy binding
// and keeps them loaded until it goes away, so a check over libraries that
// depend on each other maps each shared dependency once.
class LibraryProbe {
public:
    LibraryProbe() = default;
    ~LibraryProbe();
    LibraryProbe(const LibraryProbe&) = delete;
    LibraryProbe& operator=(const LibraryProbe&) = delete;

    // True when `name` loaded.
    bool CanLoad(const std::string& name);

private:
    std::vector<void*> m_handles;
};
