/*
 * Scratch folders, environment overrides and file helpers for tests. TempDir creates a unique
 * folder and removes it on destruction. ScopedEnv saves a variable and restores it later.
 * FreshHome combines them, pointing HOME and the XDG variables at new sub-folders for as long as
 * it lives.
 */
#include "support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qvtest-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX inside the buffer itself, so tmpl then holds the
    // created path.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner permissions are added first so remove_all can enter folders a test made unreadable.
    // The error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::write(const std::string& name, const std::string& content) const {
    auto p = m_path / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
    return p.string();
}

std::string SourceDir() { return QV_TEST_SOURCE_DIR; }
std::string BuildDir() { return QV_TEST_BUILD_DIR; }
std::string StubDir() { return BuildDir() + "/test-stubs"; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives the same empty result as an empty file.
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    // m_had tells an unset variable apart from one set to "", so the destructor can unset it or
    // restore it as appropriate.
    if (const char* old = std::getenv(name)) {
        m_had = true;
        m_old = old;
    }
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (m_had)
        setenv(m_name.c_str(), m_old.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

namespace {
std::string MakeSub(const TempDir& d, const char* sub) {
    auto p = d.path() / sub;
    std::filesystem::create_directories(p);
    std::filesystem::permissions(p, std::filesystem::perms::owner_all);
    return p.string();
}
}  // namespace

// Members are initialised in declaration order, so m_dir exists before MakeSub uses it. They are
// destroyed in reverse order, so the variables are restored before the folder is removed.
FreshHome::FreshHome()
    : m_home("HOME", MakeSub(m_dir, "home")),
      m_config("XDG_CONFIG_HOME", MakeSub(m_dir, "home/.config")),
      m_data("XDG_DATA_HOME", MakeSub(m_dir, "home/.local/share")),
      m_cache("XDG_CACHE_HOME", MakeSub(m_dir, "home/.cache")),
      m_runtime("XDG_RUNTIME_DIR", MakeSub(m_dir, "runtime")) {}

}  // namespace testsupport
