// A kept world continued in a window, where frames keep to a time budget
// rather than to a count: once it has loaded it is the world that was kept.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "TempDir.h"

namespace {

TEST(KeptWorldWindow, ABudgetPacedRunContinuesTheKeptWorld) {
    TempDir tmp("kept-window");
    const std::string world = (tmp / "w.sqlite").string();
    // Looks down once landed, digs, picks Brick and places it twice.
    GameProcess first("kept-window-first", "--headless --frames 950 --seed 5 --world " + world,
                      "at 760 look 0 -10\nat 790 tap mouse0\nat 800 tap E\n"
                      "at 805 pointer Brick\nat 806 tap mouse0\nat 810 tap E\n"
                      "at 820 tap mouse1\nat 830 look 5 0\nat 840 tap mouse1\n");
    ASSERT_EQ(first.Wait(), 0) << first.output();
    const nlohmann::json a = first.Report();
    ASSERT_EQ(a["world_store"]["kept"], true);
    // No script and no --dt: real frame times and the time-budgeted streamer.
    // A budget frame lands at most one batch of columns, and on two cores
    // under a sanitizer 400 frames were not always enough to finish loading.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GameProcess window("kept-window-run",
                       "--frames 1500 --width 320 --height 240 --world " + world);
    ASSERT_EQ(window.Wait(), 0) << window.output();
    const nlohmann::json b = window.Report();
    ASSERT_EQ(b["world"]["load_end"], true);
    EXPECT_EQ(b["world_hash"], a["world_hash"]);
    EXPECT_EQ(b["player"]["position"], a["player"]["position"]);
    EXPECT_EQ(b["player"]["selected_block"], "Brick");
}

}  // namespace
