#pragma once
#include <memory>

#include "world/KeptWorldFile.h"

// What the menu and the game share about the kept world from one scene to
// the next. The run owns it; scenes built without one keep nothing.
struct WorldKeeping {
    std::unique_ptr<KeptWorldFile> file;
    // The next game continues the kept world (the menu's Continue, --world).
    bool continueNext = false;
    // The next game keeps its world from the start when none is kept (--world).
    bool keepNew = false;
};
