#pragma once
#include <cstdlib>

// Runs `initialise`, the toolkit's own start, without OpenGL: no window of the
// program draws with it, and setting it up costs about a third of the time to
// the first window and half the memory. The setting applies to this process
// only: programs started later (players, the browser) get the environment as
// the user set it, and a user who set GDK_GL keeps that choice.
template <class Init>
bool StartToolkitWithoutGl(Init&& initialise) {
    const bool ours = std::getenv("GDK_GL") == nullptr && setenv("GDK_GL", "disable", 0) == 0;
    const bool ok = initialise();
    if (ours) unsetenv("GDK_GL");
    return ok;
}
