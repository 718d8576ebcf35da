/*
 * Checks how real frame time becomes game time, physics steps and coroutine wake-ups, and what the
 * random and noise functions return. The timing tests feed Engine::Frame a fixed dt, so results
 * can be counted in frames. Coroutines run at once to their first wait and are then resumed from
 * inside frames, leaving their progress in a trace or a counter. The random tests check bounds,
 * repeatable seeds and evenness; the noise test checks range and smoothness.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "services/Noise.h"
#include "support/QuietConfig.h"

namespace {
// Counts physics steps, and also serves as the component that coroutines are started on.
struct Counter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

struct RoutineFixture : ::testing::Test {
    Engine engine{QuietConfig()};
    // Owned by the scene; it dangles once its object has been removed.
    Component* host = nullptr;
    std::vector<std::string> trace;
    void SetUp() override { host = &engine.scene().CreateObject("host").AddComponent<Counter>(); }
    void Run(int frames, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) engine.Frame(dt);
    }
};
}  // namespace

TEST(PhysicsSteps, RunAsOftenAsGameTimeRequires) {
    struct Case {
        double dt, timeScale;
        int frames, expectedSteps;
    } cases[] = {
        {0.02, 1, 50, 50},           // one step a frame
        {0.01, 1, 100, 50},          // one step every other frame
        {0.05, 1, 20, 50},           // several steps in one frame
        {1.0 / 60, 1, 60, 50},       // 1 s of game time
        {0.02, 0.5, 100, 50},        // slow motion halves the steps
        {1.0 / 60, 0.0001, 600, 0},  // pause: 1 ms of game time in 10 s
        {1.0, 1, 3, 50},             // a long real frame is capped at 1/3 s
    };
    // A step is 0.02 s of game time, so 50 steps make one second. Three frames of 1.0 s are cut to
    // 1/3 s each and give that same second, while the pause row gathers only 0.001 s, too little
    // for one step.
    for (const Case& c : cases) {
        // A new engine for each case, so no time left over from the last one counts.
        Engine engine{QuietConfig()};
        engine.time.timeScale = c.timeScale;
        auto& counter = engine.scene().CreateObject("c").AddComponent<Counter>();
        for (int i = 0; i < c.frames; ++i) engine.Frame(c.dt);
        EXPECT_EQ(counter.fixed, c.expectedSteps)
            << "dt " << c.dt << " scale " << c.timeScale << " frames " << c.frames;
        // The cap applies to the real dt before scaling.
        EXPECT_NEAR(engine.time.time, std::min(c.dt, 1.0 / 3) * c.timeScale * c.frames, 1e-9);
    }
}

TEST_F(RoutineFixture, WaitsForGameSecondsEvenUnderPauseScale) {
    // The lambda captures nothing: its closure dies at the end of this statement, while parameters
    // are kept in the coroutine's own frame. The trace must therefore come in as an argument.
    host->StartCoroutine([](std::vector<std::string>& t) -> Routine {
        t.push_back("begin");
        co_await WaitForSeconds{0.5};
        t.push_back("half");
        co_await WaitForSeconds{0.0001};
        t.push_back("tiny");
    }(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"begin"}));  // runs at once to its first wait
    // Half a second is 30 frames of 1/60 s, so after 29 the wait still holds.
    Run(29);
    EXPECT_EQ(trace.size(), 1u);
    Run(1);
    EXPECT_EQ(trace.back(), "half");
    engine.time.timeScale = 0.0001;  // 1/60 s of real time is ~1.7 µs of game time
    // At this scale 0.0001 s of game time takes one real second, or 60 frames. 59 fall short and
    // 61 are past it, however the sum rounds at the 60th.
    Run(59);
    EXPECT_EQ(trace.back(), "half");
    Run(2);
    EXPECT_EQ(trace.back(), "tiny");
}

TEST_F(RoutineFixture, NextFrameAndWaitUntil) {
    bool flag = false;
    host->StartCoroutine([](std::vector<std::string>& t, bool& f) -> Routine {
        co_await NextFrame{};
        t.push_back("frame");
        co_await WaitUntil{[&f] { return f; }};
        t.push_back("flag");
    }(trace, flag));
    EXPECT_TRUE(trace.empty());
    Run(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"frame"}));
    // The condition is false in these frames, so the routine stays where it is.
    Run(5);
    EXPECT_EQ(trace.size(), 1u);
    flag = true;
    Run(1);
    EXPECT_EQ(trace.back(), "flag");
    // A finished routine leaves the engine's list.
    EXPECT_EQ(engine.routines.count(), 0u);
}

TEST_F(RoutineFixture, NestedRoutineRunsInPlaceAndParentGoesOnWhenItEnds) {
    auto child = [](std::vector<std::string>& t) -> Routine {
        t.push_back("child-start");
        co_await NextFrame{};
        co_await NextFrame{};
        t.push_back("child-end");
    };
    // The child lambda is taken by value, so the parent's frame keeps its closure alive across the
    // waits.
    host->StartCoroutine([](std::vector<std::string>& t, auto child) -> Routine {
        t.push_back("parent-start");
        co_await child(t);
        t.push_back("parent-after");
    }(trace, child));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent-start", "child-start"}));
    Run(1);
    EXPECT_EQ(trace.size(), 2u);
    // The child's second wait ends here, and the parent goes on in the same frame rather than one
    // later.
    Run(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent-start", "child-start", "child-end",
                                               "parent-after"}));
}

TEST_F(RoutineFixture, StopEndsARoutineAndItsNestedOnes) {
    int ticks = 0;
    auto forever = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    };
    RoutineHandle h = host->StartCoroutine(
        [](auto forever, int& n) -> Routine { co_await forever(n); }(forever, ticks));
    Run(3);
    // One tick on starting, then one for each of the three frames.
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(h.running());
    // The handle names the outer routine, yet the loop nested in it stops as well.
    host->StopCoroutine(h);
    EXPECT_FALSE(h.running());
    Run(3);
    EXPECT_EQ(ticks, 4);
    host->StopCoroutine(h);  // stopping twice is harmless
}

TEST_F(RoutineFixture, RoutineEndsWhenItsObjectIsRemoved) {
    int ticks = 0;
    RoutineHandle h = host->StartCoroutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    }(ticks));
    engine.scene().Destroy(host->gameObject());
    Run(1);  // resumed once more this frame; removed at its end
    Run(3);
    // One tick on starting and one in the frame at whose end the object goes; the three later
    // frames add none.
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineFixture, ARoutineMayStopItself) {
    RoutineHandle self;
    int ticks = 0;
    self = host->StartCoroutine([](Component* c, RoutineHandle* me, int& n) -> Routine {
        // The body starts running inside StartCoroutine, before its result is assigned to `self`.
        // This wait ensures that *me is filled in before it is read.
        co_await NextFrame{};
        ++n;
        // The stop takes hold by the next wait at the latest, so the second increment is not
        // reached.
        c->StopCoroutine(*me);
        co_await NextFrame{};
        ++n;
    }(host, &self, ticks));
    Run(3);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(engine.routines.count(), 0u);
}

TEST(RandomRanges, StayWithinTheirBounds) {
    Random r(42);
    bool sawMin = false, sawMaxMinusOne = false, sawZero = false, sawOne = false;
    for (int i = 0; i < 20000; ++i) {
        // The integer range leaves out its upper end, giving -3 to 3; the float range below may
        // include it.
        int v = r.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        sawMin |= v == -3;
        sawMaxMinusOne |= v == 3;
        float f = r.Range(2.0f, 2.5f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 2.5f);
        float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        sawZero |= u < 0.001f;
        sawOne |= u > 0.999f;
    }
    // Bounds alone would also pass for a generator stuck on one value, so both ends must have
    // turned up.
    EXPECT_TRUE(sawMin && sawMaxMinusOne && sawZero && sawOne);
    EXPECT_EQ(r.Range(5, 5), 5);  // an empty range gives its lower end
    EXPECT_EQ(r.Range(1, 2), 1);
    EXPECT_EQ(r.Range(INT32_MIN, INT32_MIN + 1), INT32_MIN);
}

TEST(RandomRanges, SeedRepeatsAndEntropyDiffers) {
    Random a(7), b(7), c, d;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
    // Without an argument each generator picks its own seed, and seed() tells which.
    EXPECT_NE(c.seed(), d.seed());
}

// Worlds come from these draws, so a seed must give the same numbers from
// every standard library (the browser build's differs from the desktop's).
// Pinned: computed once from the 64-bit Mersenne Twister by rejection.
TEST(RandomRanges, SeededDrawsArePinnedAndEven) {
    Random r(2024);
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) got.push_back(r.Range(0, 1000));
    // The width is 2^32 - 1, which does not fit in a signed 32-bit int. All draws share one
    // generator, so adding or reordering one changes those after it.
    got.push_back(r.Range(INT32_MIN, INT32_MAX));
    got.push_back(r.Range(-5, 5));
    EXPECT_EQ(got, (std::vector<int>{974, 969, 181, 714, 12, 877, -1261048207, 0}));

    // Even over a width that does not divide 2^64: each of 3 values near 1/3.
    int counts[3] = {};
    for (int i = 0; i < 30000; ++i) ++counts[r.Range(0, 3)];
    // The spread expected by chance is about 82, so 400 is nearly five times that; the fixed seed
    // makes the counts repeat.
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
}

TEST(Noise, ValuesLieAboutZeroToOneAndAreContinuous) {
    float prev = PerlinNoise(0.3f, 7.1f);
    // Starting at the opposite ends lets the samples set both limits.
    float lo = 1, hi = 0;
    for (int i = 1; i < 5000; ++i) {
        float x = 0.3f + i * 0.01f;
        float v = PerlinNoise(x, 7.1f);
        // Neighbouring samples are 0.01 apart in x, so a jump at a lattice line would show here.
        EXPECT_LT(std::abs(v - prev), 0.05f);
        prev = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    // A flat function would pass the bounds above; these two lines demand real variation.
    EXPECT_LT(lo, 0.3f);
    EXPECT_GT(hi, 0.7f);
    EXPECT_FLOAT_EQ(PerlinNoise(3, 4), 0.5f);  // lattice points sit at the middle
    EXPECT_FLOAT_EQ(PerlinNoise(-2.25f, 9.5f), PerlinNoise(-2.25f, 9.5f));
}
