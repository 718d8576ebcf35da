#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/Component.h"

class Map;

// Tells the camera on its object whether its eye is in water, for the
// renderer's underwater tint and short fog. Near the water's surface the
// picture is drawn from a little above or below it, never through it: the
// near plane would cut the surface and show the world under it unfogged.
class CameraWater : public Component {
public:
    // How far the drawn eye keeps from the surface: beyond the near plane's
    // corners at the widest field of view, whichever way the camera looks.
    static constexpr float SURFACE_BAND = 0.15f;

    // The height of the water's surface in the column at the eye, when the
    // eye is in the top water cell or in the cell just above it.
    static std::optional<float> SurfaceNear(const Map& map, glm::vec3 eye);

    void Start() override;
    void Update() override;

private:
    const Map* map_ = nullptr;
};
