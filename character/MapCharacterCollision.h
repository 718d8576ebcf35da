#pragma once
#include <optional>

#include "character/Contact.h"

class CharacterCollider;
class Map;

// A character's capsule against the solid blocks around it.
class MapCharacterCollision {
public:
    // Up to three push-outs, deepest contact first; each is reported to the collider.
    static void Collision(const Map& map, CharacterCollider& collider);
    // The contact with the longest push at the collider's current position;
    // on equal pushes the first in x, then y, then z order.
    static std::optional<Contact> GetClosestContact(const Map& map,
                                                    const CharacterCollider& collider);
};
