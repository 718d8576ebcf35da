#include "platform/Url.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

bool OpenURL(const std::string& url) {
    // A new tab, with no way back into the game's page.
    return EM_ASM_INT(
               {
                   const url = UTF8ToString($0);
                   if (!url.startsWith("https:") && !url.startsWith("http:")) return 0;
                   return window.open(url, "_blank", "noopener") != = undefined ? 1 : 0;
               },
               url.c_str()) != 0;
}
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

bool OpenURL(const std::string& url) {
    // No shell: the address reaches the opener as a single argument.
    const char* opener = "xdg-open";
    std::string arg = url;
    char* argv[] = {const_cast<char*>(opener), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
    // The opener forks the browser and returns quickly; reap it.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif
