#pragma once

// While alive, what is written to the process's standard error goes
// nowhere: the sound library's probing prints its own lines there (one for
// each device it cannot open), which the game sums up in one line of its own.
// A no-op where there is no such descriptor to swap (the browser).
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
