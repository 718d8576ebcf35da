/*
 * Runs the real game headless in processes of its own, feeds each a script of inputs tied to frame
 * numbers, and judges it by the JSON report it leaves. Each table row pairs the arguments and
 * script with a check of that report.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameProcess.h"

namespace {

// Scripted runs of the real game that once went wrong, each with what its
// report must show. Loading has ended long before frame 750 for seed 1; a
// plain start opens the menu.
TEST(PlayRun, ShellAndBagBehaveThroughPausesPanelsAndReloads) {
    struct Case {
        const char* what;
        std::string args, script;
        bool (*ok)(const nlohmann::json& report);
    };
    // The last scripted step in the rows using this is at frame 811, which leaves the result time
    // to settle before the report.
    const std::string game = "--headless --scene Game --seed 1 --frames 840";
    const std::vector<Case> cases = {
        {"the pause panel covers the bag's buttons", game,
         "at 800 tap Escape\nat 805 click Bag1\nat 806 tap Tab\nat 810 pointer Bag1\n"
         "at 811 tap mouse0\n",
         [](const nlohmann::json& r) {
             return r["shell"]["paused"] == true && !UiDrawn(r, "ButtonZibbit");
         }},
        {"closing the bag gives mouse look back", game,
         "at 800 tap Tab\nat 802 click Bag1\nat 810 click CloseBag\n",
         [](const nlohmann::json& r) {
             return r["shell"]["cursor_locked"] == true && r["shell"]["cursor_visible"] == false;
         }},
        {"a locked kind clicked as the list opens stays in the bag", game,
         "at 800 tap Tab\nat 802 click Bag1\nat 803 click ButtonFlarnet\n",
         [](const nlohmann::json& r) {
             // A drawn ButtonZibbit shows that the list is still open, and no object tagged
             // Flarnet that nothing was taken out.
             return UiDrawn(r, "ButtonZibbit") && !r["objects_by_tag"].contains("Flarnet");
         }},
        {"a second load keeps the bag hidden behind its loading screen",
         "--headless --scene Game --seed 1 --frames 785",
         "at 750 tap Escape\nat 760 click MenuButton\nat 780 click StartButton\n",
         [](const nlohmann::json& r) {
             // The run ends five frames after the second start, while loading is still going on.
             return r["scene"] == "Game" && r["world"]["load_end"] == false && !UiDrawn(r, "Bag1");
         }},
        // The second game start shows the rating prompt; the second Escape an ad.
        {"the rating prompt can still be clicked after a pause",
         "--headless --seed 1 --frames 1600",
         "at 2 click StartButton\nat 750 tap Escape\nat 760 click MenuButton\n"
         "at 780 click StartButton\nat 1560 tap Escape\nat 1570 click AdClose\n"
         "at 1580 click ResumeButton\nat 1590 pointer CloseButton\nat 1591 tap mouse0\n",
         [](const nlohmann::json& r) {
             return r["ads"]["shown"]["interstitial"] == 1 && r["shell"]["paused"] == false &&
                    !UiDrawn(r, "CanvasRate") && r["shell"]["cursor_locked"] == true;
         }},
    };
    // All games are started before the first is waited for, so they can run side by side.
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (size_t i = 0; i < cases.size(); ++i)
        runs.push_back(std::make_unique<GameProcess>("play-run-" + std::to_string(i), cases[i].args,
                                                     cases[i].script));
    for (size_t i = 0; i < cases.size(); ++i) {
        ASSERT_EQ(runs[i]->Wait(), 0) << runs[i]->output();
        const nlohmann::json r = runs[i]->Report();
        // Stops here because a report that couldn't be parsed has no fields for the check to read.
        ASSERT_FALSE(r.is_discarded()) << cases[i].what;
        EXPECT_TRUE(cases[i].ok(r)) << cases[i].what << "\n" << r["shell"].dump();
    }
}

}  // namespace
