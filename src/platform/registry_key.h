#pragma once
#include <cstdint>
#include <string>

class CProfileStore;

// The roots a registry key path is opened under. None stands for a null root.
enum class RegistryRoot { None, CurrentUser, LocalMachine };

// Requested access; the store has no access control, so it changes nothing.
enum class RegistryAccess { Read, Write };

// A small registry key wrapper over the settings profile.
//
// How keys map to the profile: the current user's key of the application
// profile is kProfileKeyPath ("Software\Tarsk\Quorvane\1.2\Quorvane"); its
// sub-key "<kProfileKeyPath>\<Section>" is the profile section of that name,
// and exists when the store holds that section. No other key exists: nothing
// lies under the local-machine root, and keys are never created. So writes to
// any key that is not a present profile section find no key and write nothing.
class CRegistryKey {
public:
    static constexpr const char* kProfileKeyPath = "Software\\Tarsk\\Quorvane\\1.2\\Quorvane";

    CRegistryKey();  // on AppProfile()
    explicit CRegistryKey(CProfileStore& store);
    ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // Closes any key held, stores the path and opens root\path when it exists.
    bool Open(RegistryRoot root, const std::string& path, RegistryAccess access);
    // Writes a 32-bit value into the open key. False when no key is open.
    bool SetDWordValue(const std::string& name, std::uint32_t value);
    // Closes the open key (flushing what was written through it) and empties
    // the path. With no key open: whether the last call succeeded.
    bool Close();

    bool IsOpen() const { return m_bOpen; }
    const std::string& GetPath() const { return m_strPath; }

private:
    CProfileStore& m_store;
    std::string m_strPath;
    std::string m_strSection;  // the open key's profile section
    bool m_bOpen = false;
    bool m_bWritten = false;
    bool m_bLastResult = true;
};
