#include "character/PlayerOdometer.h"

#include <algorithm>

#include "platform/GameObject.h"

void PlayerOdometer::Start() {
    last_ = transform().position();
    lowestY = last_->y;
}

void PlayerOdometer::Update() {
    const glm::vec3 p = transform().position();
    if (last_) distanceWalked += glm::length(glm::vec2(p.x - last_->x, p.z - last_->z));
    lowestY = std::min(lowestY, p.y);
    last_ = p;
}
