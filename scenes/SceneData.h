#pragma once
#include <string>

class Engine;
struct WorldKeeping;

// Registers every scene the game has with the engine. With `keeping`, the
// menu offers the kept world and the game can keep its world.
void RegisterScenes(Engine& engine, WorldKeeping* keeping = nullptr);
// The scene a plain start opens.
std::string DefaultSceneName(const Engine& engine);
