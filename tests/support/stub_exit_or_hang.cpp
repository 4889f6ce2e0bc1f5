// Stands in for a companion program: exits with the number given as its first
// argument, or, given "hang", never ends on its own.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "hang") == 0)
        for (;;) pause();
    return argc > 1 ? std::atoi(argv[1]) : 0;
}
