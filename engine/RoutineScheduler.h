#pragma once
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"

struct Time;

// Runs started routines. A routine runs at once up to its first wait, then
// is resumed by ResumeAll (once per frame) whenever its wait is over. A
// nested routine runs in place of its parent, which goes on in the same
// frame the nested one finishes.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // `owner` identifies who started it; the routine ends when `alive` expires.
    RoutineHandle Start(Routine routine, const void* owner, std::weak_ptr<LifeToken> alive);
    void Stop(const RoutineHandle& handle);
    void StopAll(const void* owner);
    void ResumeAll();
    // Called when a frame begins: routines started before this frame's
    // resume pass wait for the next frame's.
    void OpenFrame() { frameOpen_ = true; }
    size_t count() const { return tasks_.size(); }

private:
    struct Task;
    void Advance(Task& task);
    bool Ready(Task& task) const;
    void Destroy(Task& task);
    void Sweep();

    const Time& time_;
    std::vector<std::unique_ptr<Task>> tasks_;
    int depth_ = 0;  // >0 while resuming: removal is deferred to Sweep
    int64_t pass_ = 0;
    bool inPass_ = false;
    bool frameOpen_ = false;
};
