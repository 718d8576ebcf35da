/*
 * Checks the creature's own column and its neighbours within reach every frame, and switches the
 * motor only when the answer changes. Without a generator in the scene the motor is left alone.
 */
#include "character/WorldHold.h"

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "generation/WorldGenerator.h"

void WorldHold::Start() {
    if (WorldGenerator* s = scene().FindObjectOfType<WorldGenerator>())
        streamer_ = s->ref<WorldGenerator>();
    Update();  // before the first physics step
}

void WorldHold::Update() {
    const WorldGenerator* s = streamer_.get();
    if (!s) return;
    const glm::vec3 p = transform().position();
    bool ready = true;
    for (float dz : {-REACH, 0.0f, REACH})
        for (float dx : {-REACH, 0.0f, REACH}) {
            const glm::dvec3 w = scene().WorldPosition(p + glm::vec3(dx, 0.0f, dz));
            const Vector3i c = WorldGenerator::CameraColumn(w.x, w.z);
            ready = ready && s->IsColumnReady(c.x, c.z);
        }
    // Equal values mean the state is out of date: ready while still holding, or unready while not
    // yet holding. The initial false makes the first unready check switch the motor off.
    if (ready != holding_) return;
    holding_ = !ready;
    if (auto* motor = gameObject().GetComponent<CharacterMotor>()) motor->SetEnabled(ready);
}
