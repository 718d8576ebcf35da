/*
 * Each update turns the object's position into a world cell, reads both light stores there, eases
 * the kept value towards the reading and pushes it down the transform tree.
 */
#include "world/LightProbe.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "world/LightCells.h"
#include "world/Map.h"

namespace {
void ApplyTo(GameObject& o, glm::vec2 light) {
    if (auto* r = o.GetComponent<MeshRenderer>()) r->light = light;
    for (Transform* child : o.transform().children()) ApplyTo(child->gameObject(), light);
}
}  // namespace

glm::vec2 LightProbe::Sample(const Map& map, glm::vec3 p) {
    const glm::ivec3 o = map.scene().origin();  // a local place; the map's cells are the world's
    // Adding 0.5 before the floor centres cells on whole coordinates: 2.4 gives cell 2, 2.5 gives
    // 3 and -0.6 gives -1.
    const int x = o.x + int(std::floor(p.x + 0.5f)), y = o.y + int(std::floor(p.y + 0.5f)),
              z = o.z + int(std::floor(p.z + 0.5f));
    const float max = float(LightCells::MAX_LIGHT);
    return {float(map.GetLightmap().GetLight(x, y, z)) / max,
            float(map.GetSunLightmap().GetLight(x, y, z)) / max};
}

void LightProbe::Start() { map_ = scene().FindObjectOfType<Map>(); }

void LightProbe::Update() {
    if (!map_) return;
    const glm::vec2 now = Sample(*map_, transform().position() + glm::vec3(0, height, 0));
    const float dt = float(engine().time.deltaTime);
    // The first reading is taken whole; later a 0.05 s frame closes 0.2 of the gap, and the clamp
    // keeps a long frame from overshooting.
    const float k = sampled_ ? std::clamp(dt / EASE_SECONDS, 0.0f, 1.0f) : 1.0f;
    light_ += (now - light_) * k;
    sampled_ = true;
    ApplyTo(gameObject(), light_);
}
