#pragma once
#include <algorithm>

namespace creature {

// Something done every `period` game seconds, at any frame length: due on
// its first tick, then each time the period has run out. The overshoot is
// carried over, so long frames keep the same rate on average.
class Every {
public:
    static constexpr float TOLERANCE = 1e-4f;  // seconds: summed frame lengths round
    bool Due(float period, float dt) {
        left_ -= dt;
        if (left_ > TOLERANCE) return false;
        left_ = std::max(left_ + period, 0.0f);
        return true;
    }
    // Starts a full period over, as if it had just been due.
    void Restart(float period) { left_ = period; }

private:
    float left_ = 0;
};

}  // namespace creature
