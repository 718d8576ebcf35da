#pragma once
#include "engine/Component.h"

class Map;

// Tells the camera on its object whether its eye is in water, for the
// renderer's underwater tint and short fog.
class CameraWater : public Component {
public:
    void Start() override;
    void Update() override;

private:
    const Map* map_ = nullptr;
};
