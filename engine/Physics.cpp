/*
 * Computes collider bounds, casts rays against them and advances bodies with trigger events. A
 * step first moves the bodies, then takes every active collider's box, so overlaps reflect the new
 * positions. The touching pairs are compared with those kept from the step before to choose
 * between enter, stay and exit. Raycast and Step both rely on WorldBounds, and Step carries its
 * contacts over to the next call.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"

void Collider::WorldBounds(glm::vec3& min, glm::vec3& max) const {
    const Transform& t = transform();
    glm::vec3 c = t.TransformPoint(center);
    glm::vec3 s = glm::abs(t.localScale);
    // Scales multiply up the parent chain, as absolute values so that a mirrored object still gets
    // min below max.
    for (const Transform* p = t.parent(); p; p = p->parent()) s *= glm::abs(p->localScale);
    glm::vec3 half;
    switch (shape) {
        case Shape::Sphere:
            half = glm::vec3(radius * std::max({s.x, s.y, s.z}));
            break;
        case Shape::Capsule: {
            float r = radius * std::max(s.x, s.z);
            // The half height never drops below the radius: radius 0.5 and height 2 give 1 at
            // scale 1, but 0.5 when y is scaled by 0.25.
            half = glm::vec3(r, std::max(height * 0.5f * s.y, r), r);
            break;
        }
        default:
            half = 0.5f * size * s;
            break;
    }
    min = c - half;
    max = c + half;
}

namespace {
bool Overlap(const glm::vec3& amin, const glm::vec3& amax, const glm::vec3& bmin,
             const glm::vec3& bmax) {
    // Boxes that merely share a face count as overlapping.
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y &&
           amin.z <= bmax.z && bmin.z <= amax.z;
}

// Slab test; returns the entry distance and the face normal.
bool RayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& bmin, const glm::vec3& bmax,
            float& tHit, glm::vec3& normal) {
    // The entry starts at 0, so boxes behind the origin fail. An origin inside the box gives
    // distance 0 and a zero normal, as no axis raises the entry.
    float t0 = 0, t1 = std::numeric_limits<float>::max();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab can't be divided by its direction; it misses unless the
        // origin already lies between the two faces.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < bmin[i] || o[i] > bmax[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float a = (bmin[i] - o[i]) * inv, b = (bmax[i] - o[i]) * inv;
        float s = -1;
        // Travelling towards negative, the ray meets the max face first, so the normal turns
        // positive. From x 0 towards a box at 2..4 no swap occurs: entry 2, normal -1.
        if (a > b) {
            std::swap(a, b);
            s = 1;
        }
        if (a > t0) {
            t0 = a;
            axis = i;
            sign = s;
        }
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    tHit = t0;
    normal = glm::vec3(0.0f);
    if (axis >= 0) normal[axis] = sign;
    return true;
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(Scene& scene, const glm::vec3& origin,
                                           const glm::vec3& direction, float maxDistance,
                                           bool hitTriggers) const {
    float len = glm::length(direction);
    if (len < 1e-12f) return std::nullopt;
    // Unit length makes the hit distance a world distance, whatever the length of the direction
    // passed in.
    glm::vec3 d = direction / len;
    std::optional<RaycastHit> best;
    for (Component* item : scene.Colliders()) {
        auto* c = static_cast<Collider*>(item);
        if (!c->enabled() || (c->isTrigger && !hitTriggers)) continue;
        if (!c->gameObject().activeInHierarchy()) continue;
        glm::vec3 bmin, bmax, n;
        c->WorldBounds(bmin, bmax);
        float t = 0;
        if (c->shape == Collider::Shape::Sphere) {
            // The sphere is recovered from its box, which has equal sides, so the radius already
            // includes the scale.
            glm::vec3 center = 0.5f * (bmin + bmax);
            float r = 0.5f * (bmax.x - bmin.x);
            glm::vec3 oc = origin - center;
            float b = glm::dot(oc, d), cc = glm::dot(oc, oc) - r * r;
            float disc = b * b - cc;
            if (disc < 0) continue;
            t = -b - std::sqrt(disc);
            // A negative root means the origin is inside, which hits at distance 0, or the sphere
            // is behind, which is skipped.
            if (t < 0) t = cc <= 0 ? 0 : -1;
            if (t < 0) continue;
            glm::vec3 p = origin + d * t;
            n = glm::length(p - center) > 0 ? glm::normalize(p - center) : -d;
        } else if (!RayBox(origin, d, bmin, bmax, t, n)) {
            continue;
        }
        // On equal distances the collider found first stays.
        if (t > maxDistance || (best && t >= best->distance)) continue;
        best = RaycastHit{c, origin + d * t, n, t};
    }
    return best;
}

void Physics::Step(Scene& scene, double dt) {
    for (Component* item : scene.Bodies()) {
        auto* b = static_cast<Rigidbody*>(item);
        if (!b->enabled() || b->isKinematic || !b->gameObject().activeInHierarchy()) continue;
        // Velocity changes before the move, so gravity already counts in this step: from rest, -10
        // over 0.1 gives -1 and a move of -0.1.
        if (b->useGravity) b->velocity += gravity * float(dt);
        b->transform().Translate(b->velocity * float(dt));
    }

    // Copied: trigger callbacks may add colliders.
    std::vector<Collider*>& colliders = stepColliders_;
    colliders.clear();
    for (Component* item : scene.Colliders())
        if (item->enabled() && item->gameObject().activeInHierarchy())
            colliders.push_back(static_cast<Collider*>(item));
    std::vector<glm::vec3>& mins = stepMins_;
    std::vector<glm::vec3>& maxs = stepMaxs_;
    mins.resize(colliders.size());
    maxs.resize(colliders.size());
    for (size_t i = 0; i < colliders.size(); ++i) colliders[i]->WorldBounds(mins[i], maxs[i]);

    // Pairs where at least one side is a trigger; enter on the first step
    // they touch, stay while they do, exit when they part or one goes away.
    std::map<std::pair<const Collider*, const Collider*>, Contact> now;
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = i + 1; j < colliders.size(); ++j) {
            Collider* a = colliders[i];
            Collider* b = colliders[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (&a->gameObject() == &b->gameObject()) continue;
            if (!Overlap(mins[i], maxs[i], mins[j], maxs[j])) continue;
            // Ordering by address gives a pair the same key in each step, even if the scene lists
            // its colliders in another order.
            if (a > b) std::swap(a, b);
            now[{a, b}] = Contact{a->ref<Collider>(), b->ref<Collider>()};
        }

    auto send = [](Collider* self, Collider* other, int kind) {
        for (auto& comp : self->gameObject().components()) {
            if (!comp->isActiveAndEnabled()) continue;
            if (kind == 0)
                comp->OnTriggerEnter(*other);
            else if (kind == 1)
                comp->OnTriggerStay(*other);
            else
                comp->OnTriggerExit(*other);
        }
    };
    auto old = std::move(contacts_);
    contacts_.clear();
    for (auto& [key, contact] : now) {
        // A matching key is not enough for a stay: if either old ref reads null, the pair counts
        // as new.
        int kind = old.count(key) && old[key].a && old[key].b ? 1 : 0;
        contacts_[key] = contact;
        if (Collider* a = contact.a.get(); a && contact.b) send(a, contact.b.get(), kind);
        // The refs are read again here because the first callback may have changed what they
        // resolve to.
        if (Collider* b = contact.b.get(); b && contact.a) send(b, contact.a.get(), kind);
    }
    // Disabled or inactive colliders were left out of this step's list, so their pairs end here
    // too. Exits go out only while both refs resolve.
    for (auto& [key, contact] : old) {
        if (now.count(key)) continue;
        Collider* a = contact.a.get();
        Collider* b = contact.b.get();
        if (a && b) {
            send(a, b, 2);
            send(b, a, 2);
        }
    }
}
