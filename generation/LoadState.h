#pragma once

// Whether the first loading screen has gone away. The world streamer sets it;
// creatures and screens wait for it.
struct WorldGeneratorShared {
    // Set once when the first loading screen goes away; never cleared by the game.
    static inline bool load_end = false;
};
