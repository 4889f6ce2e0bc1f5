// Loads each library named on the command line, in order, by its bare name in
// the system's search order, and keeps it loaded, so libraries that depend on
// each other map each shared dependency once. Exits with the status
// library_check_status.h describes; stops at the first library that fails.
#include <unistd.h>

#include "platform/library_check_status.h"
#include "platform/library_loader.h"

int main(int argc, char** argv) {
    LibraryProbe probe;
    for (int i = 1; i < argc; ++i)
        if (!probe.CanLoad(argv[i])) _exit(LibraryCheckStatusFor(i));
    // Unloading would only run the libraries' destructors: the answer is known.
    _exit(0);
}
