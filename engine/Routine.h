#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

// Resumable routines on C++20 coroutines. A routine is a function returning
// `Routine` that may co_await:
//   WaitForSeconds{s}   s seconds of game time
//   NextFrame{}         the next frame
//   WaitUntil{pred}     the first frame on which pred() holds
//   OtherRoutine()      a nested routine, until it has finished
// Started routines are resumed once per frame after the per-frame calls.

struct WaitForSeconds {
    double seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What a suspended routine waits for; read by the scheduler.
    struct Wait {
        enum Kind { None, Frame, Seconds, Until, Child } kind = None;
        double until = 0;                 // game time for Seconds
        std::function<bool()> condition;  // for Until
        Handle child;                     // for Child
    };

    struct promise_type {
        Wait wait;
        Handle parent;  // routine awaiting this one, if nested
        bool done = false;
        std::exception_ptr error;
        double* clock = nullptr;  // game time of the scheduler that runs it

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(Routine&& nested);
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return bool(handle_); }

private:
    Handle handle_;
};

// Identifies a started routine; stays safe to use after it has finished.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<void> alive) : alive_(std::move(alive)) {}
    bool running() const { return !alive_.expired(); }

private:
    friend class RoutineScheduler;
    std::weak_ptr<void> alive_;
};
