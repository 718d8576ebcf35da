/*
 * Each update decides whether the eye counts as underwater and shifts only the drawn height,
 * leaving the transform alone; with no surface within the band, the eye's own cell decides.
 */
#include "character/CameraWater.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "world/Map.h"

namespace {
// Cells are centred on whole numbers: cell 3 spans 2.5 up to, but not including, 3.5.
int Cell(float v) { return int(std::floor(v + 0.5f)); }
}  // namespace

std::optional<float> CameraWater::SurfaceNear(const Map& map, glm::vec3 eye) {
    const glm::ivec3 o = map.scene().origin();  // local cells; the map's are the world's
    const int x = Cell(eye.x), y = Cell(eye.y), z = Cell(eye.z);
    auto fluid = [&](int cy) { return map.GetBlock(o.x + x, o.y + cy, o.z + z).IsFluid(); };
    if (fluid(y) && !fluid(y + 1)) return float(y) + 0.5f;
    if (!fluid(y) && fluid(y - 1)) return float(y) - 0.5f;
    return std::nullopt;
}

void CameraWater::Start() { map_ = scene().FindObjectOfType<Map>(); }

void CameraWater::Update() {
    auto* camera = gameObject().GetComponent<Camera>();
    if (!camera || !map_) return;
    const glm::vec3 p = transform().position();
    camera->drawOffset = glm::vec3(0.0f);
    if (const std::optional<float> surface = SurfaceNear(*map_, p);
        surface && std::abs(p.y - *surface) < SURFACE_BAND) {
        // With the top water in cell 10 the surface is 10.5: an eye at 10.45 is drawn from 10.35,
        // offset -0.1, and counts as underwater.
        const float drawn = p.y < *surface ? *surface - SURFACE_BAND : *surface + SURFACE_BAND;
        camera->drawOffset.y = drawn - p.y;
        camera->underwater = drawn < *surface;
        return;
    }
    const glm::ivec3 o = scene().origin();
    camera->underwater =
        map_->GetBlock(o.x + Cell(p.x), o.y + Cell(p.y), o.z + Cell(p.z)).IsFluid();
}
