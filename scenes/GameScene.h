#pragma once

class Scene;

// The "Game" scene: the map object (block set, map, world streamer), the
// player with the main camera, the loading screen, the touch controls and the
// rating prompt, wired to the streamer.
void BuildGameScene(Scene& scene);
