// Loads each library named on the command line, in order, by its bare name in
// the system's search order, and keeps it loaded, so libraries that depend on
// each other map each shared dependency once. Exits with the status
// library_check_status.h describes; stops at the first library that fails.
// With "--record FILE" first, a check that passes leaves in FILE what it saw
// (library_check_record.h), so the next start can do without it.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/library_check_record.h"
#include "platform/library_check_status.h"
#include "platform/library_loader.h"

int main(int argc, char** argv) {
    int first = 1;
    const char* record = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--record") == 0) {
        record = argv[2];
        first = 3;
    }
    LibraryProbe probe;
    for (int i = first; i < argc; ++i)
        if (!probe.CanLoad(argv[i])) _exit(LibraryCheckStatusFor(i - first + 1));
    if (record) {
        const std::vector<std::string> libraries(argv + first, argv + argc);
        const std::string text = MakeLibraryCheckRecord(libraries, MappedSharedObjects());
        if (!text.empty()) ReplaceFileAtomically(record, text);
    }
    // Unloading would only run the libraries' destructors: the answer is known.
    _exit(0);
}
