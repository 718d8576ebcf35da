#pragma once

class Scene;
struct WorldKeeping;

// The "Game" scene: the map object (block set, map, world streamer), the
// player with the main camera, the loading screen, the touch controls and the
// rating prompt, wired to the streamer. With `keeping`, the world may be a
// kept one: continued from its file, or kept from the start.
void BuildGameScene(Scene& scene, WorldKeeping* keeping = nullptr);

// How far from the origin the player may start (the "start_x"/"start_z"
// settings): a thousand kilometres each way; chunk coordinates stay far
// inside int range there.
inline constexpr int MAX_START_COLUMN = 1000000;
