/*
 * Pushes a character's capsule out of solid blocks, one contact at a time. GetClosestContact scans
 * the cells around the capsule and keeps the contact with the longest push; Collision applies that
 * push, tells the collider, and searches again from the new position.
 */
#include "character/MapCharacterCollision.h"

#include <cmath>
#include <limits>

#include "character/BlockCharacterCollision.h"
#include "character/CharacterCollider.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "world/Map.h"

namespace {
constexpr int MAX_PASSES = 3;
}  // namespace

std::optional<Contact> MapCharacterCollision::GetClosestContact(const Map& map,
                                                                const CharacterCollider& collider) {
    const glm::vec3 p = collider.transform().position();
    const float r = collider.radius, h = collider.height;
    // Blocks below floor(p.y) cannot reach the lower sphere, whose lowest point is p.y.
    const int x0 = int(std::floor(p.x - r)), x1 = int(std::ceil(p.x + r));
    const int y0 = int(std::floor(p.y)), y1 = int(std::ceil(p.y + h));
    const int z0 = int(std::floor(p.z - r)), z1 = int(std::ceil(p.z + r));
    constexpr float TINY = std::numeric_limits<float>::denorm_min();
    const glm::ivec3 o = map.scene().origin();  // cells are local; the map's are the world's

    std::optional<Contact> best;
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            for (int z = z0; z <= z1; ++z) {
                // Only the lookup adds the origin; the contact is computed in local cells, in the
                // same space as `p`.
                if (!map.GetBlock(o.x + x, o.y + y, o.z + z).IsSolid()) continue;
                const std::optional<Contact> c = BlockCharacterCollision::GetContactBlockCharacter(
                    glm::vec3(float(x), float(y), float(z)), p, collider);
                // A sphere centre inside the block gives no direction to push in.
                if (!c || !(glm::length(c->delta()) > TINY)) continue;
                if (!best || c->sqrDistance() > best->sqrDistance()) best = c;
            }
        }
    }
    return best;
}

void MapCharacterCollision::Collision(const Map& map, CharacterCollider& collider) {
    // Contacts are searched anew on each pass, since one push can undo or shorten another. Overlap
    // left after the third pass stays until the next call.
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        const std::optional<Contact> c = GetClosestContact(map, collider);
        if (!c) return;
        const glm::vec3 push = c->delta();
        collider.transform().Translate(push);
        // The point is the one measured before the push, while the transform has already moved.
        // Normalizing is sound because contacts without length were dropped in the search.
        collider.OnCollision(c->b, glm::normalize(push));
    }
}
