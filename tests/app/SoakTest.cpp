// A long seeded session of random play in the game scene: the game's stated
// ranges hold all along (energy 0..5, hit points at most 100, levels 1..50,
// balls never negative), the camera's eye never ends up inside a block, the
// player never digs out through the bottom of the world, and memory stays
// bounded, the second half adding next to nothing.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Sanitized.h"
#include "TempDir.h"
#include "backends/headless/HeadlessBackend.h"
#include "character/MapRayIntersection.h"
#include "character/PlayerReport.h"
#include "creatures/AnimalAI.h"
#include "creatures/BallThrower.h"
#include "creatures/BattleRay.h"
#include "creatures/CompanionAI.h"
#include "creatures/GameNames.h"
#include "creatures/GameSession.h"
#include "engine/Camera.h"
#include "engine/CameraMatrices.h"
#include "scenes/SceneData.h"
#include "support/EyeClearance.h"
#include "support/QuietConfig.h"
#include "world/Map.h"

namespace {

constexpr int64_t FRAMES = 36'000;  // ten minutes at 60 frames a second
constexpr int64_t CHECK_EVERY = 300;
// Look input per degree off target: a fraction of the gap a frame, so the
// view settles instead of swinging (the look turns 5 degrees per unit).
constexpr float AIM_GAIN = 0.04f;
constexpr float AIM_REACH = 60;     // the nearest wild creature within this many blocks
constexpr float AIM_TOLERANCE = 2;  // degrees off target at which the ray is pressed
constexpr int64_t RAY_EVERY = 30;   // frames between presses
constexpr int64_t HOP_EVERY = 30;   // frames between jumps when terrain is in the way
// Past the wild creatures' arrival, 20 s into the scene.
constexpr int64_t OPENING_FRAME = 25 * 60;
constexpr int64_t OPENING_FIGHT_FRAMES = 90 * 60;  // at most; it ends with the first battle
constexpr int64_t PAUSE_FRAMES = 45;               // shorter than any activity, so play goes on
constexpr double MAX_PEAK_MI_B = 768;
constexpr double MAX_SECOND_HALF_GROWTH_MI_B = 48;
// AddressSanitizer holds freed memory back (its quarantine, a few hundred MiB)
// and pads every block: resident memory then tells about the sanitizer, not
// the game, so the bounds are checked in the normal builds only.
constexpr bool MEMORY_IS_THE_GAMES = !sanitized::BUILD;

double PeakRssMiB() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0;
}

double CurrentRssMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A player that picks a random activity every few seconds and plays it.
class RandomPlayer {
public:
    RandomPlayer(Engine& engine, uint64_t seed) : engine_(engine), rng_(seed) {}

    void Play(Input& input, int64_t frame) {
        for (auto& b : taps_) input.SetButton(b, false);
        for (Key k : keyTaps_) input.SetKey(k, false);
        for (int m : mouseTaps_) input.SetMouseButton(m, false);
        taps_.clear(), keyTaps_.clear(), mouseTaps_.clear();
        // The opening fight lasts until a battle is over.
        if (openingFight_ && GameSession::Of(engine_.scene()).energy_left < BattleRay::MAX_ENERGY)
            segmentEnd_ = frame;
        if (frame >= segmentEnd_) NextActivity(frame);

        input.SetAxis("Horizontal", move_.x);
        input.SetAxis("Vertical",
                      move_.y);  // fighting walks up to its target instead
        input.AddAxis("Mouse X", Uniform(-look_, look_));
        input.AddAxis("Mouse Y", Uniform(-look_, look_) * 0.5f);
        input.SetButton("Jump", jumping_);
        const int64_t t = frame - segmentStart_;
        switch (activity_) {
            case Activity::Build:
                if (t % 20 == 0) TapMouse(input, 1);
                break;
            case Activity::Remove:
                if (t % 20 == 0) TapMouse(input, 0);
                break;
            case Activity::Throw:
                if (t % 45 == 0) Tap(input, "Kaptoball");
                break;
            case Activity::Fight: {
                // Once the companion has a target, let it fight.
                const Aim aim = AimAtNearestWild(input);
                if (aim == Aim::Hidden && t % HOP_EVERY == 0) Tap(input, "Jump");  // up the hill
                if (aim == Aim::OnTarget && !GameSession::Of(engine_.scene()).companion_fighting &&
                    frame - lastRay_ >= RAY_EVERY) {
                    Tap(input, "AttackRay");
                    lastRay_ = frame;
                }
                break;
            }
            case Activity::Field: {
                // Look down at the ground in front, then pick a kind from the bag.
                static const char* steps[] = {"Bag1", "ButtonZibbit", "CloseBag"};
                if (t == 0) input.AddAxis("Mouse Y", -60);
                if (t % 10 == 0 && t > 0 && t / 10 <= 3) input.Click(steps[t / 10 - 1]);
                break;
            }
            case Activity::Pause:
                if (t == 0 || t == PAUSE_FRAMES) TapKey(input, Key::Escape);  // and back
                break;
            case Activity::Walk:
            case Activity::Count:
                break;
        }
    }
    // How often each activity was played.
    const std::vector<int>& counts() const { return counts_; }

private:
    enum class Activity { Walk, Build, Remove, Throw, Fight, Field, Pause, Count };
    static constexpr Activity OPENING[] = {Activity::Field, Activity::Fight};

    enum class Aim { None, Hidden, InSight, OnTarget };
    // Turns the view toward the nearest wild creature in plain sight a little
    // each frame (and walks up to it), so that the battle ray can find it;
    // with none in sight it heads for the nearest one behind terrain, to get
    // a sight of it.
    Aim AimAtNearestWild(Input& input) {
        Camera* camera = FindMainCamera(engine_.scene());
        const Map* map = engine_.scene().FindObjectOfType<Map>();
        if (!camera || !map) return Aim::None;
        const Transform& eye = camera->transform();
        glm::vec3 to{0.0f}, toHidden{0.0f};
        float best = AIM_REACH, bestHidden = AIM_REACH;
        for (AnimalAI* wild : engine_.scene().FindObjectsOfType<AnimalAI>()) {
            const glm::vec3 at = wild->transform().position() + glm::vec3(0, 0.5f, 0);
            const float d = glm::distance(at, eye.position());
            if (d >= best || d < 0.01f) continue;
            const Ray sight{eye.position(), (at - eye.position()) / d};
            if (MapRayIntersection::SolidDistance(*map, sight, d)) {  // behind terrain
                if (d < bestHidden) bestHidden = d, toHidden = at - eye.position();
                continue;
            }
            best = d, to = at - eye.position();
        }
        const bool inSight = best < AIM_REACH;
        if (!inSight && bestHidden == AIM_REACH) return Aim::None;
        if (!inSight) best = bestHidden, to = toHidden;
        glm::vec3 f = eye.forward();
        auto wrap = [](float deg) { return std::remainder(deg, 360.0f); };
        float yawError = wrap(glm::degrees(std::atan2(to.x, to.z) - std::atan2(f.x, f.z)));
        float pitchError = glm::degrees(std::atan2(to.y, glm::length(glm::vec2(to.x, to.z))) -
                                        std::asin(std::clamp(f.y, -1.0f, 1.0f)));
        input.AddAxis("Mouse X", std::clamp(yawError * AIM_GAIN, -4.0f, 4.0f));
        input.AddAxis("Mouse Y", std::clamp(pitchError * AIM_GAIN, -4.0f, 4.0f));
        input.SetAxis("Vertical", (best > 6 || !inSight) && std::abs(yawError) < 30 ? 1.0f : 0.0f);
        if (!inSight) return Aim::Hidden;
        const bool on = std::abs(yawError) < AIM_TOLERANCE && std::abs(pitchError) < AIM_TOLERANCE;
        return on ? Aim::OnTarget : Aim::InSight;
    }
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    void NextActivity(int64_t frame) {
        // Once the wild creatures are out, the session opens with a companion
        // fielded and a fight, so that battles are fought whatever comes next.
        const bool opening = frame >= OPENING_FRAME && opening_ < std::size(OPENING);
        if (opening)
            activity_ = OPENING[opening_++];
        else
            activity_ =
                Activity(std::uniform_int_distribution<int>(0, int(Activity::Count) - 1)(rng_));
        ++counts_[size_t(activity_)];
        segmentStart_ = frame;
        segmentEnd_ = frame + std::uniform_int_distribution<int64_t>(60, 400)(rng_);
        openingFight_ = opening && activity_ == Activity::Fight;
        if (openingFight_) segmentEnd_ = frame + OPENING_FIGHT_FRAMES;
        bool still = activity_ == Activity::Pause || activity_ == Activity::Field ||
                     activity_ == Activity::Fight;
        move_ = still ? glm::vec2(0) : glm::vec2(Uniform(-1, 1), Uniform(-1, 1));
        jumping_ = !still && Uniform(0, 1) < 0.3f;  // in water this swims up
        look_ = still ? 0.0f : Uniform(0, 4);
    }
    void Tap(Input& input, const char* button) {
        input.SetButton(button, true);
        taps_.push_back(button);
    }
    void TapKey(Input& input, Key key) {
        input.SetKey(key, true);
        keyTaps_.push_back(key);
    }
    void TapMouse(Input& input, int button) {
        input.SetMouseButton(button, true);
        mouseTaps_.push_back(button);
    }

    Engine& engine_;
    std::mt19937_64 rng_;
    Activity activity_ = Activity::Walk;
    int64_t segmentStart_ = 0, segmentEnd_ = 0;
    int64_t lastRay_ = 0;
    size_t opening_ = 0;
    bool openingFight_ = false;
    glm::vec2 move_{0};
    float look_ = 0;
    bool jumping_ = false;
    std::vector<std::string> taps_;
    std::vector<Key> keyTaps_;
    std::vector<int> mouseTaps_;
    std::vector<int> counts_ = std::vector<int>(size_t(Activity::Count));
};

// Every stated range, with the frame in the message when one fails.
void CheckRanges(Engine& engine, int64_t frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_GE(GameSession::Of(engine.scene()).energy_left, 0);
    EXPECT_LE(GameSession::Of(engine.scene()).energy_left, 5);
    EXPECT_LE(GameSession::Of(engine.scene()).companion_hp, 100);
    EXPECT_GE(GameSession::Of(engine.scene()).balls_count, 0);
    EXPECT_GE(engine.keys.GetInt(SavedKey::Balls), 0);
    for (const CompanionKind& kind : COMPANION_KINDS) {
        int level = engine.keys.GetInt(kind.levelKey, 1);
        EXPECT_GE(level, 1) << kind.tag;
        EXPECT_LE(level, 50) << kind.tag;
    }
    for (AnimalAI* wild : engine.scene().FindObjectsOfType<AnimalAI>()) {
        EXPECT_LE(wild->HP, 100);
        EXPECT_GE(wild->random_lvl, 1);
        EXPECT_LE(wild->random_lvl, 50);
    }
}

}  // namespace

TEST(Soak, TenMinutesOfRandomPlayKeepEveryRangeAndBoundedMemory) {
    TempDir tmp("soak");
    auto backend = CreateHeadlessBackend();
    EngineConfig config = QuietConfig(20261224);
    config.dataDir = tmp / "data";  // keys stored as in a real session
    Engine engine{config};
    engine.SetBackend(backend.get());
    RegisterScenes(engine);
    engine.LoadScene("Game");
    RandomPlayer player(engine, 1);
    engine.inputSource = [&](Input& input, int64_t frame) { player.Play(input, frame); };

    double halfRss = 0, halfPeak = 0;
    const Map* map = nullptr;
    int64_t eyeInBlockFrames = 0;
    int lowestEnergy = BattleRay::MAX_ENERGY;
    for (int64_t frame = 1; frame <= FRAMES; ++frame) {
        engine.Frame(1.0 / 60);
        lowestEnergy = std::min(lowestEnergy, GameSession::Of(engine.scene()).energy_left);
        if (!map) map = engine.scene().FindObjectOfType<Map>();
        if (map && EyeInsideOpaqueBlock(engine.scene(), *map) && eyeInBlockFrames++ == 0)
            ADD_FAILURE() << "frame " << frame << ": the camera's eye is inside a block";
        if (frame % CHECK_EVERY == 0) {
            CheckRanges(engine, frame);
            if (testing::Test::HasFailure()) break;  // one report, not a hundred
        }
        if (frame == FRAMES / 2) halfRss = CurrentRssMiB(), halfPeak = PeakRssMiB();
    }
    const double endRss = CurrentRssMiB(), peak = PeakRssMiB();
    std::printf(
        "soak: peak RSS %.1f MiB (%.1f at half time); resident %.1f -> "
        "%.1f MiB over the "
        "second half\n",
        peak, halfPeak, halfRss, endRss);
    for (int n : player.counts()) EXPECT_GT(n, 0) << "every activity was played";
    nlohmann::json report;
    AddPlayerReport(engine.scene(), report);
    std::printf(
        "soak: player %s; energy %d (lowest %d), balls %d, wild creatures %zu, "
        "companions %zu\n",
        report["player"].dump().c_str(), GameSession::Of(engine.scene()).energy_left, lowestEnergy,
        GameSession::Of(engine.scene()).balls_count,
        engine.scene().FindObjectsOfType<AnimalAI>().size(),
        engine.scene().FindObjectsOfType<CompanionAI>().size());
    EXPECT_GT(report["player"].value("distance_walked", 0.0), 100.0) << "the player got around";
    EXPECT_GE(report["player"].value("lowest_y", -1.0), double(Map::FLOOR_Y))
        << "digging never let the player out of the bottom of the world";
    EXPECT_EQ(eyeInBlockFrames, 0);
    EXPECT_LT(lowestEnergy, BattleRay::MAX_ENERGY) << "battles were fought";
    if (MEMORY_IS_THE_GAMES) {
        EXPECT_LT(peak, MAX_PEAK_MI_B);
        EXPECT_LT(endRss - halfRss, MAX_SECOND_HALF_GROWTH_MI_B);
        EXPECT_LT(peak - halfPeak, MAX_SECOND_HALF_GROWTH_MI_B);
    }
}
