#pragma once
// Fault tests of the stores run their store in a forked child: one that
// must not write (root ignores file permissions, so the child becomes
// nobody), one under a file size limit (a full disk), one killed mid-write.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace child_process {

constexpr uid_t NOBODY = 65534;

// Runs `body` in a child and returns what it gave back. `before` runs first,
// while the child may still be root (a file size limit goes there).
inline std::string InChild(const std::function<std::string()>& body,
                           const std::function<void()>& before = {}) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        close(fds[0]);
        if (before) before();
        if (getuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) _exit(3);
        const std::string out = body();
        if (write(fds[1], out.data(), out.size()) < 0) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed with status " + std::to_string(status);
    return out;
}

struct Killed {
    int acked;      // the last number the child told, or `none`
    bool bySignal;  // the child died of the kill, not of its own failure
};

// Runs `writer` in a child and SIGKILLs it at a random moment, up to
// `spreadMicros` after its first acknowledgement. `writer` never returns: it
// writes one thing after another and calls ack(i) once each is stored (it
// _exits on a failure of its own).
inline Killed KillWhileWriting(std::mt19937& rng, int spreadMicros, int none,
                               const std::function<void(const std::function<void(int)>&)>& writer) {
    int fds[2];
    if (pipe(fds) != 0) return {none, false};
    const pid_t pid = fork();
    if (pid < 0) return {none, false};
    if (pid == 0) {
        close(fds[0]);
        writer([&](int i) {
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        });
        _exit(1);
    }
    close(fds[1]);
    int acked = none, i = 0;
    if (read(fds[0], &i, sizeof i) == sizeof i) acked = i;
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % unsigned(spreadMicros)));
    kill(pid, SIGKILL);
    while (read(fds[0], &i, sizeof i) == sizeof i) acked = i;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {acked, WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL};
}

}  // namespace child_process
