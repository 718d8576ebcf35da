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
            const Vector3i c = WorldGenerator::CameraColumn(p.x + dx, p.z + dz);
            ready = ready && s->IsColumnReady(c.x, c.z);
        }
    if (ready != holding_) return;
    holding_ = !ready;
    if (auto* motor = gameObject().GetComponent<CharacterMotor>()) motor->SetEnabled(ready);
}
