#include "services/Url.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

bool OpenURL(const std::string& url) {
    // A new tab, with no way back into the game's page ("noopener" makes
    // window.open answer null even when the tab opens).
    // clang-format off
    return EM_ASM_INT({
        const url = UTF8ToString($0);
        if (!url.startsWith("https:") && !url.startsWith("http:")) return 0;
        window.open(url, "_blank", "noopener");
        return 1;
    }, url.c_str()) != 0;
    // clang-format on
}

bool WaitForOpeners(std::chrono::milliseconds) { return true; }  // a tab is not a process
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

extern char** environ;

namespace {
// Openers still running, each reaped by a thread of its own.
std::mutex gMutex;
std::condition_variable gDone;
int gRunning = 0;
}  // namespace

bool OpenURL(const std::string& url) {
    // No shell: the address reaches the opener as a single argument.
    const char* opener = "xdg-open";
    std::string arg = url;
    char* argv[] = {const_cast<char*>(opener), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
    {
        std::lock_guard lock(gMutex);
        ++gRunning;
    }
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        std::lock_guard lock(gMutex);
        --gRunning;
        gDone.notify_all();
    }).detach();
    return true;
}

bool WaitForOpeners(std::chrono::milliseconds timeout) {
    std::unique_lock lock(gMutex);
    return gDone.wait_for(lock, timeout, [] { return gRunning == 0; });
}
#endif
