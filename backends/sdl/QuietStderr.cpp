/*
 * Points standard error at /dev/null for the object's lifetime through a saved duplicate
 * descriptor; saved_ stays -1 when the swap fails, and the destructor then has nothing to restore.
 */
#include "backends/sdl/QuietStderr.h"

#include <cstdio>

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#define VEXLINGS_SWAP_STDERR 1
#endif

QuietStderr::QuietStderr() {
#ifdef VEXLINGS_SWAP_STDERR
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = dup(STDERR_FILENO);
    if (saved_ >= 0 && dup2(null, STDERR_FILENO) < 0) {
        close(saved_);
        saved_ = -1;
    }
    close(null);
#endif
}

QuietStderr::~QuietStderr() {
#ifdef VEXLINGS_SWAP_STDERR
    if (saved_ < 0) return;
    // Flushed before the swap back, so that text still buffered goes to /dev/null too.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
#endif
}
