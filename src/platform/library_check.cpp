#include "platform/library_check.h"

#include <algorithm>

#include "platform/ffmpeg_check.h"
#include "platform/library_check_status.h"
#include "platform/library_loader.h"

LibraryCheck::LibraryCheck(std::vector<std::string> libraries, const std::string& helper)
    : m_libraries(std::move(libraries)) {
    SpawnOptions options;
    options.stdoutTo = OutputTo::Null;
    options.stderrTo = OutputTo::Null;
    m_child = SpawnProcess(helper, m_libraries, options);
}

bool LibraryCheck::Passed(std::string* failed) {
    if (!m_passed) {
        if (!m_child.Started()) {
            LibraryProbe probe;
            m_passed = AreFfmpegLibrariesPresent(
                m_libraries, [&probe](const std::string& name) { return probe.CanLoad(name); }, &m_failed);
        } else {
            m_child.Wait();
            const int status = m_child.ExitCode();
            m_passed = status == 0;
            if (status != 0 && !m_libraries.empty()) {
                const size_t position = status > 0 ? static_cast<size_t>(status) : 1;
                m_failed = m_libraries[std::min(position, m_libraries.size()) - 1];
            }
        }
    }
    if (failed) *failed = m_failed;
    return *m_passed;
}
