#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"

// Checks that libraries load by their bare names in the system's search order,
// in a helper program of ours, so the loading neither slows nor blocks this
// process: the check starts with the object, and Passed() waits for its
// answer. When the helper cannot be started the check runs here instead.
//
// Given a record file, a check whose record still holds (library_check_record.h)
// passes without the helper; otherwise the helper runs and leaves a new record
// when it passes, and a failed check removes the old one.
class LibraryCheck {
public:
    // `helper` is the helper program's absolute path; `record` the record
    // file's, or empty for none.
    LibraryCheck(std::vector<std::string> libraries, const std::string& helper,
                 const std::string& record = "");

    // True when every library loaded, in order; else false, with the first
    // library that did not load in `failed` (when given). A helper that ends
    // otherwise than with an answer fails the check on the first library.
    bool Passed(std::string* failed = nullptr);

private:
    std::vector<std::string> m_libraries;
    std::string m_record;
    ChildProcess m_child;
    std::optional<bool> m_passed;  // the answer once known
    std::string m_failed;
};
