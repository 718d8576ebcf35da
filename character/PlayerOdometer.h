#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/Component.h"

// Keeps what a run's report tells about where the player went: the lowest
// the feet have been and the horizontal distance covered, frame by frame.
class PlayerOdometer : public Component {
public:
    float lowestY = 0;
    double distanceWalked = 0;  // on the ground plane, summed per frame

    void Start() override;
    void Update() override;

private:
    std::optional<glm::vec3> last_;
};
