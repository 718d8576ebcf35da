#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class Map;

// Keeps the player still until the world under it has been generated and
// lit, so it cannot fall through ground that is not there yet; then lifts it
// onto the surface if the ground came up around it and lets the input
// controller run (which enables the right motor).
class PlayerSpawn : public Component {
public:
    Ref<Map> map;
    bool released = false;

    void Awake() override;
    void Update() override;
    // The ground under the feet exists: the cell's column has its sun ray.
    bool GroundReady() const;
};
