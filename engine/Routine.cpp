/*
 * Records in the promise what a routine waits for at each co_await and suspends it, leaving the
 * scheduler to read the record and resume. A Routine owns its coroutine frame and destroys it
 * unless the handle was moved or released.
 */
#include "engine/Routine.h"

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = {};
    wait.kind = Wait::Seconds;
    wait.until = w.seconds;  // made absolute by the scheduler
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = {};
    wait.kind = Wait::Frame;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = {};
    wait.kind = Wait::Until;
    wait.condition = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    wait = {};
    wait.kind = Wait::Child;
    // Release empties the nested Routine, so its destructor leaves the frame to whoever takes the
    // child handle.
    wait.child = nested.Release();
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}
