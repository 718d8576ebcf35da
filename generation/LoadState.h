#pragma once

// Whether the loading screen of the current world has gone away. The world
// streamer clears it when it wakes and sets it when loading ends; creatures
// and screens wait for it.
struct WorldGeneratorShared {
    static inline bool load_end = false;
};
