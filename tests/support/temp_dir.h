#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with its content
// when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Path of an entry inside the folder, as text.
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    // Writes a file inside the folder (creating sub-folders) and returns its path.
    std::string write(const std::string& name, const std::string& content) const;

private:
    std::filesystem::path m_path;
};

// The source tree, the build folder (the program folder) and the folder of the
// stub programs (build/test-stubs), without a trailing "/".
std::string SourceDir();
std::string BuildDir();
std::string StubDir();

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// What a shell command line prints on its standard output (the X tools the
// user's desktop would use, say); empty when it cannot be run.
std::string CommandOutput(const std::string& command);

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    bool m_had = false;
    std::string m_old;
};

// Points HOME and the XDG folders at fresh sub-folders of a new TempDir, so a
// test sees a user with no settings, data or cache yet.
class FreshHome {
public:
    FreshHome();
    const std::filesystem::path& path() const { return m_dir.path(); }

private:
    TempDir m_dir;
    ScopedEnv m_home, m_config, m_data, m_cache, m_runtime;
};

}  // namespace testsupport
