#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/Component.h"

class CharacterCollider;

// Keeps what a run's report tells about where the player went: the lowest
// the feet have been, the highest since they first stood on the ground (how
// high jumps go), and the horizontal distance covered, frame by frame.
class PlayerOdometer : public Component {
public:
    float lowestY = 0;
    std::optional<float> highestY;  // none until the first ground
    double distanceWalked = 0;      // on the ground plane, summed per frame

    void Start() override;
    void Update() override;
    void OnOriginMoved(const glm::vec3& by) override;

private:
    std::optional<glm::vec3> last_;
    const CharacterCollider* collider_ = nullptr;
};
