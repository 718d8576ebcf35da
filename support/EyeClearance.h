#pragma once
#include <cmath>

#include "engine/Camera.h"
#include "engine/CameraMatrices.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "world/Map.h"

// Whether the main camera's eye sits inside a block that hides what is behind
// it: the player would see the inside of a wall.
inline bool EyeInsideOpaqueBlock(const Scene& scene, const Map& map) {
    const Camera* camera = FindMainCamera(scene);
    if (!camera) return false;
    const glm::vec3 eye = camera->gameObject().transform().position();
    const glm::ivec3 o = scene.origin();
    const BlockData b = map.GetBlock(o.x + int(std::lround(eye.x)), o.y + int(std::lround(eye.y)),
                                     o.z + int(std::lround(eye.z)));
    return b.IsSolid() && !b.IsAlpha();
}
