/*
 * Computes world positions and rotations on demand by walking up the parent links, and turns world
 * values back into local ones when they are set. Nothing is cached, so a write to a local field
 * shows in the next read, for children too.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

// Children are left as roots and keep their local values, which then read as world values.
Transform::~Transform() {
    if (parent_) std::erase(parent_->children_, this);
    for (Transform* c : children_) c->parent_ = nullptr;
}

glm::mat4 Transform::localToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) *
                      glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1.0f), localScale);
    return parent_ ? parent_->localToWorld() * local : local;
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

// Needs non-zero scales up the whole chain, or the matrix has no inverse.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& target) {
    glm::vec3 dir = target - position();
    float len = glm::length(dir);
    if (len < 1e-6f) return;
    dir /= len;
    // Yaw about world up, then pitch; forward is +z.
    float yaw = std::atan2(dir.x, dir.z);
    // A positive turn about x tips +z towards -y, hence the minus: straight up, dir.y = 1 gives
    // -90 degrees. Rounding can push dir.y past 1, where asin gives NaN, hence the clamp.
    float pitch = -std::asin(std::clamp(dir.y, -1.0f, 1.0f));
    glm::quat q =
        glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
    SetRotation(q);
}

void Transform::SetParent(Transform* parent) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // no cycles
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
}

// Counts a transform as its own child, as the walk starts at this.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// The x turn of EulerDegrees(90, 90, 0) takes +z to -y, and the y turn leaves it there.
glm::quat EulerDegrees(float x, float y, float z) {
    return glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
}
