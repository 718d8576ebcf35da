#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

class Map;
class WorldGenerator;

// Keeps the player inside the world. At the start it holds the player still
// until the ground under it has been generated and lit, then lifts it onto
// the surface if the ground came up around it. Afterwards it holds the player
// still (no input, no motor, so no gravity) whenever the column under it, or
// one it could walk into within the next steps, is not built and meshed yet:
// falling out of the world cannot happen.
class PlayerSpawn : public Component {
public:
    // Horizontal reach of the columns that must be ready: more than a frame's
    // walk, swim or fall sideways.
    static constexpr float LOOKAHEAD = 2.0f;

    Ref<Map> map;
    Ref<WorldGenerator> streamer;
    bool released = false;
    // Off for a player put back where it stood (in a tunnel, say): it is not
    // lifted onto the surface on release.
    bool liftOntoSurface = true;
    bool held = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    // The ground under the feet and around them exists.
    bool GroundReady() const;

    int64_t framesHeld = 0;  // frames held after the first release
};
