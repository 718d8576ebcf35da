#include "character/CameraWater.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "world/Map.h"

void CameraWater::Start() { map_ = scene().FindObjectOfType<Map>(); }

void CameraWater::Update() {
    auto* camera = gameObject().GetComponent<Camera>();
    if (!camera || !map_) return;
    const glm::vec3 p = transform().position();
    const BlockData cell = map_->GetBlock(int(std::floor(p.x + 0.5f)), int(std::floor(p.y + 0.5f)),
                                          int(std::floor(p.z + 0.5f)));
    camera->underwater = cell.IsFluid();
}
