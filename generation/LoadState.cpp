/*
 * Finds the scene's load flag by type; asking whether loading ended never creates it, while `In`
 * does when it is missing.
 */
#include "generation/LoadState.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

bool LoadState::Ended(const Scene& scene) {
    const LoadState* s = scene.FindObjectOfType<LoadState>();
    return s && s->ended;
}

LoadState& LoadState::In(Scene& scene) {
    if (LoadState* s = scene.FindObjectOfType<LoadState>()) return *s;
    return scene.CreateObject("LoadState").AddComponent<LoadState>();
}
