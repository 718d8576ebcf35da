#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Time.h"

// A task is one started routine and the nested routines it waits on: the
// innermost is at the back and is the one that runs.
struct RoutineScheduler::Task {
    std::vector<Routine::Handle> stack;
    const void* owner = nullptr;
    std::weak_ptr<LifeToken> ownerAlive;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    int64_t skipPass = -1;  // the resume pass that must not run it
    bool dead = false;
};

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& t : tasks_) Destroy(*t);
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner,
                                      std::weak_ptr<LifeToken> alive) {
    if (!routine.valid()) return {};
    auto task = std::make_unique<Task>();
    task->stack.push_back(routine.Release());
    task->owner = owner;
    task->ownerAlive = std::move(alive);
    task->skipPass = inPass_ ? pass_ : (frameOpen_ ? pass_ + 1 : -1);
    Task& t = *task;
    tasks_.push_back(std::move(task));
    RoutineHandle handle(t.alive);
    // Runs at once up to its first wait.
    ++depth_;
    Advance(t);
    --depth_;
    Sweep();
    return handle;
}

void RoutineScheduler::Advance(Task& t) {
    while (!t.stack.empty() && !t.dead) {
        Routine::Handle h = t.stack.back();
        h.resume();
        if (t.dead) return;  // stopped from inside itself
        if (h.promise().error) {
            auto error = h.promise().error;
            Destroy(t);
            std::rethrow_exception(error);
        }
        if (h.done()) {
            h.destroy();
            t.stack.pop_back();
            continue;  // the parent goes on at once
        }
        Routine::Wait& w = h.promise().wait;
        if (w.kind == Routine::Wait::Child) {
            Routine::Handle child = w.child;
            w.child = {};
            w.kind = Routine::Wait::None;
            if (child) t.stack.push_back(child);
            continue;  // the nested routine runs at once
        }
        if (w.kind == Routine::Wait::Seconds) w.until += time_.time;
        return;
    }
    if (t.stack.empty()) Destroy(t);
}

bool RoutineScheduler::Ready(Task& t) const {
    const Routine::Wait& w = t.stack.back().promise().wait;
    switch (w.kind) {
        case Routine::Wait::Seconds:
            return time_.time + 1e-9 >= w.until;
        case Routine::Wait::Until:
            return !w.condition || w.condition();
        default:
            return true;
    }
}

void RoutineScheduler::ResumeAll() {
    ++pass_;
    inPass_ = true;
    frameOpen_ = false;
    ++depth_;
    // Index loop: routines may start others, which run their first part at
    // once and wait for the next frame.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        Task& t = *tasks_[i];
        if (t.dead || t.stack.empty()) continue;
        if (t.ownerAlive.expired()) {
            Destroy(t);
            continue;
        }
        if (t.skipPass == pass_ || !Ready(t)) continue;
        try {
            Advance(t);
        } catch (...) {
            --depth_;
            inPass_ = false;
            Sweep();
            throw;
        }
    }
    inPass_ = false;
    --depth_;
    Sweep();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto alive = handle.alive_.lock();
    if (!alive) return;
    for (auto& t : tasks_)
        if (t->alive == alive) Destroy(*t);
    Sweep();
}

void RoutineScheduler::StopAll(const void* owner) {
    for (auto& t : tasks_)
        if (t->owner == owner) Destroy(*t);
    Sweep();
}

void RoutineScheduler::Destroy(Task& t) {
    if (t.dead) return;
    t.dead = true;
    t.alive.reset();
    // A routine stopped from inside itself is still running: leave its frames
    // to the sweep, after it has suspended.
    if (depth_ == 0) {
        while (!t.stack.empty()) {
            t.stack.back().destroy();
            t.stack.pop_back();
        }
    }
}

void RoutineScheduler::Sweep() {
    if (depth_ != 0) return;
    for (auto& t : tasks_) {
        while (!t->stack.empty() && t->dead) {
            t->stack.back().destroy();
            t->stack.pop_back();
        }
    }
    std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) { return t->dead; });
}
