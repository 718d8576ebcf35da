/*
 * Holds the player by switching its components off until the ground is ready, then frees it once
 * and watches for gaps in the streamed world. Awake takes hold before anything runs, the first
 * ready Update releases, and later ones toggle the hold only as readiness changes. Without a
 * streamer, readiness comes from the map's sun heights instead, and the component retires after
 * the release.
 */
#include "character/PlayerSpawn.h"

#include <cmath>

#include "character/CharacterInputController.h"
#include "character/CharacterMotor.h"
#include "character/CharacterMotorSwimming.h"
#include "engine/Engine.h"
#include "generation/WorldGenerator.h"
#include "world/Map.h"

namespace {
// Holding switches off the controller and both motors, but a release enables only the controller
// and leaves the motors as they are.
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

void PlayerSpawn::Start() {
    // The world's object is made after the player's.
    if (WorldGenerator* s = scene().FindObjectOfType<WorldGenerator>())
        streamer = s->ref<WorldGenerator>();
}

bool PlayerSpawn::GroundReady() const {
    const glm::vec3 p = transform().position();
    if (const WorldGenerator* s = streamer.get()) {
        // The column under the feet and every column within reach.
        for (float dz : {-LOOKAHEAD, 0.0f, LOOKAHEAD})
            for (float dx : {-LOOKAHEAD, 0.0f, LOOKAHEAD}) {
                // Columns are counted in world coordinates, so the scene position is converted
                // before the lookup.
                const glm::dvec3 w = scene().WorldPosition(p + glm::vec3(dx, 0.0f, dz));
                const Vector3i c = WorldGenerator::CameraColumn(w.x, w.z);
                if (!s->IsColumnReady(c.x, c.z)) return false;
            }
        return true;
    }
    const Map* m = map.get();
    if (!m) return true;  // nothing to wait for
    // A column's rays are computed once its terrain is complete; 0 means not yet.
    const glm::ivec3 o = scene().origin();
    return m->GetSunLightmap().GetSunHeight(o.x + int(std::nearbyint(p.x)),
                                            o.z + int(std::nearbyint(p.z))) > 0;
}

void PlayerSpawn::Update() {
    const bool ready = GroundReady();
    if (!released) {
        if (!ready) return;
        released = true;
        held = false;
        if (const Map* m = map.get(); m && liftOntoSurface) {
            const glm::vec3 p = transform().position();
            const glm::ivec3 o = scene().origin();
            const int x = o.x + int(std::nearbyint(p.x)), z = o.z + int(std::nearbyint(p.z));
            // Sun heights are world values, hence the origin's y is taken off: height 64 with
            // origin 0 puts the feet at 63.5, while a player at 70 stays there.
            const float surface = float(m->GetSunLightmap().GetSunHeight(x, z) - o.y) - 0.5f;
            if (p.y < surface) transform().SetPosition({p.x, surface, p.z});
        }
        Hold(gameObject(), false);
        if (!streamer.get()) SetEnabled(false);  // nothing streams: nothing more to watch
        return;
    }
    if (!ready) ++framesHeld;
    // Nothing to do while the hold already matches: ready and free, or unready and held.
    if (ready == !held) return;
    held = !ready;
    Hold(gameObject(), held);
}
