/*
 * Starts one headless game without a click and one for each kind of UI element with a click, then
 * checks that the click reached the UI and that the final world hash equals the idle run's. The
 * runs share their arguments, seed and look step, so the steps added after that are the only
 * difference between them.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameProcess.h"

namespace {

// A pointer click (the pointer onto the thing, the primary button) on each
// kind of UI, with the view on the ground within reach: the UI takes the
// click and the world stays as it was.
TEST(UiClickRun, ClicksOnTheUiNeverDigTheWorld) {
    // The last press comes at frame 816, which leaves over 80 frames for a wrongly dug block to
    // show in the hash.
    const std::string args = "--headless --scene Game --seed 1 --frames 900";
    const std::string look = "at 760 look 0 -10\n";  // the player has landed by then
    struct Case {
        const char* what;
        std::string script;
        // Tells from the report that the UI reacted; without it a click that hit nothing would
        // also leave the world unchanged and pass.
        bool (*landed)(const nlohmann::json& report);
    };
    const std::vector<Case> cases = {
        {"inventory picture", "at 800 tap E\nat 805 pointer Stone\nat 806 tap mouse0\n",
         [](const nlohmann::json& r) { return !r["player"]["selected_block"].is_null(); }},
        {"Bag button", "at 800 tap Tab\nat 805 pointer Bag1\nat 806 tap mouse0\n",
         [](const nlohmann::json& r) { return UiDrawn(r, "ButtonZibbit"); }},
        {"ad Close",
         "at 800 tap Escape\nat 810 tap Escape\nat 815 pointer AdClose\nat 816 tap mouse0\n",
         [](const nlohmann::json& r) { return r["ads"]["closed_early"] == 1; }},
        {"bag kind button",
         "at 800 tap Tab\nat 802 click Bag1\nat 805 pointer ButtonZibbit\nat 806 tap mouse0\n",
         [](const nlohmann::json& r) { return r["objects_by_tag"].contains("Zibbit"); }},
        {"pause panel button",
         "at 800 tap Escape\nat 805 pointer ResumeButton\nat 806 tap mouse0\n",
         [](const nlohmann::json& r) { return r["shell"]["paused"] == false; }},
    };
    GameProcess idle("ui-click-idle", args, look);
    // The processes are all created before the first Wait, so they run side by side. The pointers
    // keep each object in place while the vector grows.
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (size_t i = 0; i < cases.size(); ++i)
        runs.push_back(std::make_unique<GameProcess>("ui-click-" + std::to_string(i), args,
                                                     look + cases[i].script));
    ASSERT_EQ(idle.Wait(), 0) << idle.output();
    const nlohmann::json base = idle.Report();
    ASSERT_FALSE(base.is_discarded());
    // A hash taken before the world had finished loading would be no fair base for the comparison.
    ASSERT_EQ(base["world"]["load_end"], true);
    for (size_t i = 0; i < cases.size(); ++i) {
        ASSERT_EQ(runs[i]->Wait(), 0) << runs[i]->output();
        const nlohmann::json r = runs[i]->Report();
        ASSERT_FALSE(r.is_discarded()) << cases[i].what;
        EXPECT_TRUE(cases[i].landed(r)) << cases[i].what << ": the UI got the click";
        EXPECT_EQ(r["world_hash"], base["world_hash"]) << cases[i].what;
    }
}

}  // namespace
