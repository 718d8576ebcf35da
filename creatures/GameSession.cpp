/*
 * Searches the scene at every call, which Link avoids by keeping the result.
 */
#include "creatures/GameSession.h"

#include <stdexcept>

#include "engine/Scene.h"

GameSession& GameSession::Of(const Scene& scene) {
    if (GameSession* s = scene.FindObjectOfType<GameSession>()) return *s;
    throw std::logic_error("no GameSession in scene \"" + scene.name() + "\"");
}
