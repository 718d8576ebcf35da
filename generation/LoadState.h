#pragma once
#include "engine/Component.h"

class Scene;

// Whether this scene's world has loaded: the loading screen has gone away.
// The world streamer sets it when loading ends; creatures and screens wait
// for it. It lives in the scene, so a new scene starts unloaded and two
// engines in one process never see each other's loading.
class LoadState : public Component {
public:
    static constexpr bool FOUND_BY_TYPE = true;  // looked up among the chunks
    bool ended = false;

    // False in a scene that has none.
    static bool Ended(const Scene& scene);
    // The scene's own, made on the first call.
    static LoadState& In(Scene& scene);
};
