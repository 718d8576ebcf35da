#include <climits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "services/Log.h"
#include "services/SavedKeys.h"

// A store left with values no game writes (balls below zero, a companion's
// level and experience at the top of int), then a real session: a ball
// throw, and the companion fielded from the bag. Read clamped, nothing is
// thrown, the companion comes out at the top level, and no level-up runs
// past it (once it did, and the store then held a negative level).
TEST(StoredValueRun, OutOfRangeStoredValuesPlayAsClampedValues) {
    const std::string script =
        "at 800 tap Kaptoball\n"
        "at 1300 look 0 -60\n"
        "at 1320 click Bag1\n"
        "at 1340 click ButtonEvolveZibbit\n"  // past level 3 the bag offers its evolved form
        "at 1350 click CloseBag\n";
    GameProcess run("stored-value-run", "--headless --scene Game --seed 1 --frames 2000", script,
                    [](const std::filesystem::path& dataDir) {
                        Log log;
                        log.SetEcho(false);
                        SavedKeys keys(dataDir, log);
                        keys.SetInt("First_Time", 1);  // not a first start: no five free balls
                        keys.SetInt("Balls", -5);
                        keys.SetInt("Zibbit_lvl", INT_MAX);
                        keys.SetInt("Zibbit_exp", INT_MAX);
                    });
    ASSERT_EQ(run.Wait(), 0) << run.output();
    const nlohmann::json r = run.Report();
    ASSERT_FALSE(r.is_discarded());
    const auto& keys = r["saved_keys"];
    EXPECT_FALSE(r["objects_by_tag"].contains("KaptoBall")) << "no ball to throw";
    EXPECT_EQ(r["objects_by_tag"].value("Zibbit", 0), 1) << r["objects_by_tag"].dump();
    EXPECT_GE(keys["Zibbit_lvl"].get<int64_t>(), 1) << keys.dump();
    EXPECT_LE(keys["Zibbit_exp"].get<int64_t>(), 100) << "experience written back in range";
    EXPECT_LE(keys["Balls"].get<int64_t>(), 0) << "no balls appeared from nowhere";
}
