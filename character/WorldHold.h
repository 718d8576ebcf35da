#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

class WorldGenerator;

// Keeps a walking creature inside the world: while the column under it, or
// one within a step of it, is not built and meshed (not streamed in yet, or
// unloaded far from the player), its motor is switched off, so it neither
// falls nor moves. The motor comes back on once the ground is there.
class WorldHold : public Component {
public:
    static constexpr float REACH = 1.5f;

    void Start() override;
    void Update() override;
    bool holding() const { return holding_; }

private:
    Ref<WorldGenerator> streamer_;
    bool holding_ = false;
};
