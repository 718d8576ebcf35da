#pragma once
#include <string>

class Engine;

// Registers every scene the game has with the engine.
void RegisterScenes(Engine& engine);
// The scene a plain start opens.
std::string DefaultSceneName(const Engine& engine);
