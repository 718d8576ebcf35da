/*
 * Measures movement by comparing each frame's position with the one stored the frame before, both
 * in scene coordinates.
 */
#include "character/PlayerOdometer.h"

#include <algorithm>

#include "character/CharacterCollider.h"
#include "engine/GameObject.h"

void PlayerOdometer::Start() {
    collider_ = gameObject().GetComponent<CharacterCollider>();
    last_ = transform().position();
    lowestY = last_->y;
}

void PlayerOdometer::Update() {
    const glm::vec3 p = transform().position();
    if (last_) distanceWalked += glm::length(glm::vec2(p.x - last_->x, p.z - last_->z));
    lowestY = std::min(lowestY, p.y);
    if (highestY)
        highestY = std::max(*highestY, p.y);
    else if (collider_ && collider_->IsGrounded())
        highestY = p.y;
    last_ = p;
}

void PlayerOdometer::OnOriginMoved(const glm::vec3& by) {
    // A shift of the origin is no walk: unless last_ moves along, the next Update adds its length
    // to distanceWalked.
    if (last_) *last_ -= by;
    lowestY -= by.y;
    if (highestY) *highestY -= by.y;
}
