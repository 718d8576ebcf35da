/*
 * Moves the capsule by the full step first, then has the map collision correct it, with the ground
 * found afresh on every move.
 */
#include "character/CharacterCollider.h"

#include "character/MapCharacterCollision.h"
#include "engine/Scene.h"
#include "world/Map.h"

void CharacterCollider::Awake() {
    if (Map* m = scene().FindObjectOfType<Map>()) map = m->ref<Map>();
}

void CharacterCollider::Move(glm::vec3 delta) {
    deltaPosition = delta;
    Transform& t = transform();
    const glm::vec3 start = t.position();
    t.SetPosition(start + delta);
    groundPoint = glm::vec3(0.0f);
    groundNormal = glm::vec3(0.0f);
    if (const Map* m = map.get()) MapCharacterCollision::Collision(*m, *this);
    // Replaced only after the collision pass, because OnCollision tests the requested downward
    // motion, which a floor's push may have cancelled.
    deltaPosition = t.position() - start;
}

void CharacterCollider::OnCollision(glm::vec3 point, glm::vec3 normal) {
    // Only a move that goes down can land; of several floors the flattest wins.
    if (deltaPosition.y < 0 && normal.y > 0.001f && normal.y > groundNormal.y) {
        groundPoint = point;
        groundNormal = normal;
    }
}
