/*
 * Runs the library check from a record that still holds, through a helper process, or in this
 * process when the helper cannot start. The constructor tries the record first and, when it holds,
 * settles the answer at once; otherwise it starts the helper with "--record" and the path ahead of
 * the library names. Passed waits for the helper once, maps its exit status back to a library
 * name, caches the answer in m_passed and removes the record of a failed check.
 */
#include "platform/library_check.h"

#include <unistd.h>

#include <algorithm>

#include "platform/data_file.h"
#include "platform/ffmpeg_check.h"
#include "platform/library_check_record.h"
#include "platform/library_check_status.h"
#include "platform/library_loader.h"

LibraryCheck::LibraryCheck(std::vector<std::string> libraries, const std::string& helper,
                           const std::string& record)
    : m_libraries(std::move(libraries)), m_record(record) {
    if (!m_record.empty()) {
        std::string text;
        if (ReadDataFile(m_record, text, 1u << 20) == DataFileRead::Ok &&
            LibraryCheckRecordHolds(text, m_libraries)) {
            m_passed = true;
            return;
        }
    }
    SpawnOptions options;
    options.stdoutTo = OutputTo::Null;
    options.stderrTo = OutputTo::Null;
    std::vector<std::string> arguments;
    if (!m_record.empty()) arguments = {"--record", m_record};
    arguments.insert(arguments.end(), m_libraries.begin(), m_libraries.end());
    m_child = SpawnProcess(helper, arguments, options);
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
                // The status is the 1-based position of the failing library; a negative status
                // counts as 1, and one past the list is clamped to the last library. Status 3 with
                // five libraries names m_libraries[2].
                const size_t position = status > 0 ? static_cast<size_t>(status) : 1;
                m_failed = m_libraries[std::min(position, m_libraries.size()) - 1];
            }
        }
        // A failed check removes the record so the next start checks again.
        if (!*m_passed && !m_record.empty()) unlink(m_record.c_str());
    }
    if (failed) *failed = m_failed;
    return *m_passed;
}
