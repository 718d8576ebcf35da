#include "character/PlayerSpawn.h"

#include <cmath>

#include "character/CharacterInputController.h"
#include "character/CharacterMotor.h"
#include "character/CharacterMotorSwimming.h"
#include "platform/Engine.h"
#include "world/Map.h"

namespace {
void Hold(GameObject& o, bool hold) {
    if (auto* c = o.GetComponent<CharacterInputController>()) c->SetEnabled(!hold);
    if (hold) {
        if (auto* m = o.GetComponent<CharacterMotor>()) m->SetEnabled(false);
        if (auto* m = o.GetComponent<CharacterMotorSwimming>()) m->SetEnabled(false);
    }
}
}  // namespace

void PlayerSpawn::Awake() {
    if (Map* m = scene().FindObjectOfType<Map>()) map = m->ref<Map>();
    Hold(gameObject(), true);
}

bool PlayerSpawn::GroundReady() const {
    const Map* m = map.get();
    if (!m) return true;  // nothing to wait for
    const glm::vec3 p = transform().position();
    // A column's rays are computed once its terrain is complete; 0 means not yet.
    return m->GetSunLightmap().GetSunHeight(int(std::nearbyint(p.x)), int(std::nearbyint(p.z))) > 0;
}

void PlayerSpawn::Update() {
    if (released || !GroundReady()) return;
    released = true;
    if (const Map* m = map.get()) {
        const glm::vec3 p = transform().position();
        const int x = int(std::nearbyint(p.x)), z = int(std::nearbyint(p.z));
        const float surface = float(m->GetSunLightmap().GetSunHeight(x, z)) - 0.5f;
        if (p.y < surface) transform().SetPosition({p.x, surface, p.z});
    }
    Hold(gameObject(), false);
    SetEnabled(false);
}
