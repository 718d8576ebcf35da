// The settings: every one is kept under its own saved key, read back clamped
// into its range, and put to work at once (look, view, streaming, sound,
// touch pads); the panel's buttons step them; a new run starts with them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "TempDir.h"
#include "backends/headless/HeadlessBackend.h"
#include "character/MouseLook.h"
#include "engine/Camera.h"
#include "engine/CameraMatrices.h"
#include "generation/WorldGenerator.h"
#include "scenes/SceneData.h"
#include "shell/SettingsGUI.h"
#include "shell/ShellFixture.h"
#include "support/QuietConfig.h"
#include "ui/TouchControls.h"

namespace {

using Id = PlayerSettings::Id;

TEST(PlayerSettings, SavedValuesAreReadBackClampedIntoRange) {
    for (const PlayerSettings::Spec& spec : PlayerSettings::Specs()) {
        SCOPED_TRACE(spec.name);
        // Both ends must come back unchanged and one step beyond each must be pulled in. The
        // extreme integers show that clamping also holds for values far outside the range.
        struct Case {
            int saved, read;
        } cases[] = {{spec.lo, spec.lo},     {spec.hi, spec.hi},   {spec.hi + 1, spec.hi},
                     {spec.lo - 1, spec.lo}, {INT32_MAX, spec.hi}, {INT32_MIN, spec.lo}};
        for (const Case& c : cases) {
            Log log;
            log.SetEcho(false);
            SavedKeys keys({}, log);
            keys.SetInt(spec.key, c.saved);
            // Keys and settings are made afresh for each case, so no value is left over from the
            // one before.
            PlayerSettings s = PlayerSettings::Defaults(false, 8);
            s.Load(keys);
            EXPECT_EQ(s.Get(spec.id), c.read) << "saved " << c.saved;
        }
    }
}

TEST(PlayerSettings, DefaultsLieInRangeAndAbsentKeysKeepThem) {
    // A thread count of 0 is included because the standard library may report that when it can't
    // tell.
    for (bool touch : {false, true})
        for (unsigned threads : {0u, 1u, 2u, 16u}) {
            const PlayerSettings defaults = PlayerSettings::Defaults(touch, threads);
            Log log;
            log.SetEcho(false);
            SavedKeys empty({}, log);
            // Starts as a copy of the defaults, so a Load that took an absent key for 0 would show
            // up as a difference.
            PlayerSettings loaded = defaults;
            loaded.Load(empty);
            for (const PlayerSettings::Spec& spec : PlayerSettings::Specs()) {
                EXPECT_EQ(loaded.Get(spec.id), defaults.Get(spec.id)) << spec.name;
                EXPECT_GE(defaults.Get(spec.id), spec.lo) << spec.name;
                EXPECT_LE(defaults.Get(spec.id), spec.hi) << spec.name;
            }
        }
    // A phone, or a machine with two cores, streams less than a desktop.
    const int desktop = PlayerSettings::Defaults(false, 8).Get(Id::ViewDistance);
    EXPECT_LT(PlayerSettings::Defaults(true, 8).Get(Id::ViewDistance), desktop);
    EXPECT_LT(PlayerSettings::Defaults(false, 2).Get(Id::ViewDistance), desktop);
}

TEST(PlayerSettings, StepsStopAtTheEndsAndTogglesFlip) {
    PlayerSettings s = PlayerSettings::Defaults(false, 8);
    const PlayerSettings::Spec& fov = PlayerSettings::SpecOf(Id::FieldOfView);
    s.Set(Id::FieldOfView, fov.hi);
    // Step returns the value after the step. Pressing up at the top is not remembered: the next
    // press down gives one full step below the top.
    EXPECT_EQ(s.Step(Id::FieldOfView, 1), fov.hi);
    EXPECT_EQ(s.Step(Id::FieldOfView, -1), fov.hi - fov.step);
    EXPECT_EQ(s.ValueText(Id::InvertLook), "Off");
    EXPECT_EQ(s.Step(Id::InvertLook, 1), 1);
    EXPECT_EQ(s.ValueText(Id::InvertLook), "On");
    EXPECT_EQ(s.Step(Id::InvertLook, -1), 0) << "either button flips a toggle";
    s.Set(Id::Volume, 0);
    EXPECT_EQ(s.ValueText(Id::Volume), "Off");
}

// The turn one unit of input gives, per look source, with the settings applied.
struct LookScene : testing::Test {
    Engine engine{QuietConfig()};
    HeadlessBackend backend;
    MouseLook* look = nullptr;
    TouchControls* controls = nullptr;
    // Input for the coming frame; when empty, the frame runs without any.
    std::function<void(Input&)> feed;

    LookScene() {
        engine.SetBackend(&backend);
        engine.RegisterScene("T", [this](Scene& s) {
            look = &s.CreateObject("look").AddComponent<MouseLook>();
            controls = &s.CreateObject("controls").AddComponent<TouchControls>();
        });
        engine.LoadScene("T");
        // Called in every frame, so the pointer stays locked whatever else changes it between
        // frames.
        engine.inputSource = [this](Input& in, int64_t) {
            in.cursorLocked = true;
            if (feed) feed(in);
        };
        engine.input.touchControlsShown = true;
        engine.Frame(0.04);  // the touch pads draw once: their scale is known
    }
    // Yaw and pitch turned by one frame of this input.
    glm::vec2 Turn(std::function<void(Input&)> input) {
        look->angles = glm::vec2(0.0f);  // clear of the pitch limits
        const glm::vec2 before = look->angles;
        // Set for one frame only, so the input counts once. The angles are read after the second,
        // empty frame, so a turn that went on after the finger lifted would be counted too.
        feed = std::move(input);
        engine.Frame(0.04);
        feed = nullptr;
        engine.Frame(0.04);  // the finger lifts
        return look->angles - before;
    }
};

TEST_F(LookScene, EachSourceTurnsByItsOwnSensitivityAndInvertFlipsPitch) {
    const glm::vec2 drag(40, -20);  // pixels: right and up
    auto mouse = [](Input& in) { in.AddLook(Input::LookSource::Mouse, {1, 1}); };
    auto stick = [](Input& in) { in.AddLook(Input::LookSource::Stick, {1, 1}); };
    // Each touch gets a new id, so no drag is taken for a continuation of the last. The lambda
    // holds a reference, so its copies in the cases share this one counter.
    int64_t finger = 1;
    auto touch = [&](Input& in) {
        // The finger ends at (740, 280) after moving from (700, 300). Screen y grows downwards
        // while AddLook's y grows upwards, so -20 here and 1 for the mouse both mean up.
        in.touches.push_back({finger, {700 + drag.x, 300 + drag.y}, drag, Touch::Phase::Moved});
        ++finger;
    };
    struct Case {
        Id setting;
        std::function<void(Input&)> input;
    };
    const std::vector<Case> cases = {
        {Id::LookMouse, mouse}, {Id::LookTouch, touch}, {Id::LookStick, stick}};
    PlayerSettings::Defaults(false, 8).Apply(engine.scene());
    std::vector<glm::vec2> base;
    // The turns under default settings are the measure for everything below, so they are taken
    // before any setting changes.
    for (const Case& c : cases) base.push_back(Turn(c.input));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(PlayerSettings::SpecOf(cases[i].setting).name);
        ASSERT_GT(base[i].y, 0) << "right turns right";
        // In angles, x is the pitch and y the yaw; looking up makes the pitch negative.
        ASSERT_LT(base[i].x, 0) << "up looks up";
        // Starting from the defaults again takes back the previous source's 200 and its inversion
        // when applied.
        PlayerSettings s = PlayerSettings::Defaults(false, 8);
        s.Set(cases[i].setting, 200);
        s.Apply(engine.scene());
        for (size_t j = 0; j < cases.size(); ++j) {
            // With the mouse at 200, the mouse case turns twice as far as its base, while touch
            // and stick still match theirs. A sensitivity applied to all the sources at once would
            // fail here.
            const float factor = i == j ? 2.0f : 1.0f;  // only its own source follows it
            const glm::vec2 turn = Turn(cases[j].input);
            EXPECT_NEAR(turn.y, factor * base[j].y, 1e-3) << j;
            EXPECT_NEAR(turn.x, factor * base[j].x, 1e-3) << j;
        }
        // Added on top of the doubled sensitivity, so pitch is expected at -2 times the base and
        // yaw at 2 times, its sign unchanged.
        s.Set(Id::InvertLook, 1);
        s.Apply(engine.scene());
        const glm::vec2 inverted = Turn(cases[i].input);
        EXPECT_NEAR(inverted.x, -2 * base[i].x, 1e-3) << "inverted: up looks down";
        EXPECT_NEAR(inverted.y, 2 * base[i].y, 1e-3);
    }
}

// A drag turns by its length in layout units, whatever the screen's shape.
TEST_F(LookScene, TouchLookIsTheSameInBothOrientations) {
    PlayerSettings::Defaults(true, 8).Apply(engine.scene());
    for (glm::ivec2 screen : {glm::ivec2(2400, 1080), glm::ivec2(1080, 2400), glm::ivec2(1280, 720),
                              glm::ivec2(720, 1280)}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        backend.SetScreen(screen, 2.625f);
        // The scale follows from drawing, so a frame has to run on the new screen before it is
        // read.
        engine.Frame(0.04);
        const float scale = Gui::Scale();
        constexpr float UNITS = 100;
        // At a scale of 3 this is a drag of 300 pixels, still 100 units. The turn is compared with
        // a fixed number of degrees, so the screens can't all be wrong in the same way unnoticed.
        const glm::vec2 drag(UNITS * scale, 0);
        int64_t id = 100;
        const glm::vec2 turn = Turn([&](Input& in) {
            in.touches.push_back(
                {id++, glm::vec2(screen) * 0.5f + drag, drag, Touch::Phase::Moved});
        });
        EXPECT_NEAR(turn.y, UNITS * TouchControls::LOOK_DEGREES_PER_UNIT, 0.01f);
    }
}

TEST(FieldOfView, PortraitKeepsTheSettingAcrossAndLandscapeKeepsItUpright) {
    struct Case {
        float fov, aspect, across;  // the angle that must show across, 0: the vertical one kept
    } cases[] = {{70, 16.0f / 9, 0},
                 {70, 1, 0},
                 {70, 9.0f / 16, 70},
                 {90, 1080.0f / 2400, 90},
                 {50, 9.0f / 16, 50}};
    for (const Case& c : cases) {
        const float v = FittedVerticalFov(c.fov, c.aspect);
        // Landscape and square screens keep the vertical angle as set; aspect 1 is the border
        // case.
        if (c.across == 0) {
            EXPECT_FLOAT_EQ(v, c.fov) << c.aspect;
            continue;
        }
        // The angle across follows from the tangent of half the upright one times the aspect. To
        // show 70 degrees across at 9/16, the upright angle must be about 102.4: tan 51.2 is about
        // 1.244, times 0.5625 gives 0.70, which is tan 35.
        const float across = glm::degrees(2 * std::atan(std::tan(glm::radians(v) / 2) * c.aspect));
        if (v < MAX_FITTED_FOV)
            EXPECT_NEAR(across, c.across, 0.01f) << c.fov << " at " << c.aspect;
        else
            EXPECT_LT(across, c.across) << "held at the widest upright angle";
        // Fitting may widen the upright angle but not narrow it, even where the upper limit cuts
        // it short.
        EXPECT_GE(v, c.fov);
    }
}

// The panel, opened from the pause panel: each button stores its setting
// and the game takes it at once.
TEST(SettingsPanel, EachButtonStoresItsSettingAndTheGameTakesItAtOnce) {
    ShellFixture f;
    RegisterScenes(f.engine);
    f.engine.LoadScene("Game");
    f.Frames(3);
    Scene& scene = f.engine.scene();
    f.Tap(Key::Escape);
    f.Click("PauseSettingsButton");
    f.Frames(1);  // drawn once, its buttons take presses
    ASSERT_TRUE(scene.Find("SettingsPanel")) << "open over the pause panel";
    auto* streamer = scene.FindObjectOfType<WorldGenerator>();
    auto* camera = FindMainCamera(scene);
    // Walks every object, so the touch controls are found even if their object is inactive.
    auto* controls = [&]() -> TouchControls* {
        for (auto& o : scene.objects())
            if (auto* c = o->GetComponent<TouchControls>()) return c;
        return nullptr;
    }();
    ASSERT_TRUE(streamer && camera && controls);
    // The default depends on the machine, so the expected value is taken relative to what the
    // streamer uses now.
    const int view = streamer->viewDistance;
    // The cases run in order in one game, so later ones build on earlier ones: opacity is pressed
    // up at its top and stays at 100, then pressed down to 90. Each applied check reads the live
    // object that uses the setting, not the panel's own copy.
    struct Case {
        const char* button;
        const char* key;
        int saved;
        std::function<bool()> applied;
    } cases[] = {
        {"SettingDown_view_distance", "ViewDistance", view - 1,
         [&] { return streamer->viewDistance == view - 1; }},
        {"SettingUp_field_of_view", "FieldOfView", 75, [&] { return camera->fieldOfView == 75; }},
        {"SettingDown_volume", "Volume", 90, [&] { return f.engine.audio.volume() == 0.9f; }},
        {"SettingUp_look_touch", "LookTouch", 125,
         [&] { return f.engine.input.look.touch == 1.25f; }},
        {"SettingUp_invert_look", "InvertLook", 1, [&] { return f.engine.input.look.invert; }},
        {"SettingUp_touch_size", "TouchSize", 110, [&] { return controls->style.size == 1.1f; }},
        {"SettingUp_touch_opacity", "TouchOpacity", 100,
         [&] { return controls->style.opacity == 1.0f; }},  // already at the top
        {"SettingDown_touch_opacity", "TouchOpacity", 90,
         [&] { return controls->style.opacity == 0.9f; }},
        {"SettingUp_left_handed", "LeftHanded", 1, [&] { return controls->style.leftHanded; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        f.Click(c.button);
        // The fallback of -1 tells a key that was not stored from a real value. Opacity pressed at
        // its top doesn't change, yet it must still be stored as 100.
        EXPECT_EQ(f.engine.keys.GetInt(c.key, -1), c.saved);
        // The fractions are compared exactly, so another way of turning 90 into 0.9f, such as
        // multiplying by 0.01f, may round differently and fail.
        EXPECT_TRUE(c.applied());
    }
    auto* gui = scene.FindObjectOfType<SettingsGUI>();
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->settings().ValueText(Id::LeftHanded), "On");
    f.Tap(Key::Escape);  // resuming closes the panel with the pause panel
    f.Frames(1);
    EXPECT_FALSE(gui->open());
    EXPECT_FALSE(f.engine.time.IsPaused());
}

TEST(SettingsPanel, TheMenuOpensAndClosesIt) {
    ShellFixture f;
    RegisterScenes(f.engine);
    f.engine.LoadScene("Menu");
    f.Frames(2);
    auto* gui = f.engine.scene().FindObjectOfType<SettingsGUI>();
    ASSERT_NE(gui, nullptr);
    EXPECT_FALSE(gui->open());
    f.Click("SettingsButton");
    // The panel has to be drawn once before its buttons take presses.
    f.Frames(1);
    EXPECT_TRUE(gui->open());
    f.Click("SettingUp_field_of_view");
    EXPECT_EQ(f.engine.keys.GetInt("FieldOfView"), 75);
    f.Click("SettingsDone");
    EXPECT_FALSE(gui->open());
}

// What one run chose, the next starts with, and the report says so; a
// view distance given on the command line holds for its run alone.
TEST(SettingsPanel, ANewRunStartsWithTheStoredSettings) {
    // The presses are two frames apart, so each panel has been drawn before one of its buttons is
    // clicked, and the run goes on for several frames after the last.
    GameProcess first("settings", "--headless --scene Game --frames 20",
                      "at 5 tap Escape\nat 7 click PauseSettingsButton\n"
                      "at 9 click SettingDown_view_distance\nat 11 click SettingUp_look_mouse\n");
    // Wait comes first: the report and the saved keys are complete once the process has ended.
    ASSERT_EQ(first.Wait(), 0) << first.output();
    const nlohmann::json r = first.Report();
    // Taken from the report and not fixed, as the default differs between machines. The three
    // places that show it must agree: the settings, the streamer and the saved key.
    const int view = r["settings"]["view_distance"].get<int>();
    EXPECT_EQ(r["streaming"]["view_distance"], view);
    EXPECT_EQ(r["settings"]["look_mouse"], 125);
    EXPECT_EQ(r["saved_keys"]["ViewDistance"], view);
    for (const PlayerSettings::Spec& spec : PlayerSettings::Specs())
        EXPECT_TRUE(r["settings"].contains(spec.name)) << spec.name;
    // The later runs are pointed at the first run's data directory, which is how they find its
    // saved keys.
    const std::string data = (first.dir() / "data").string();
    struct Next {
        const char* flags;
        int view;
    } runs[] = {{"", view}, {"--view-distance 3", 3}};
    for (const Next& n : runs) {
        GameProcess next("settings-next", std::string("--headless --scene Game --frames 3 "
                                                      "--data-dir ") +
                                              data + " " + n.flags);
        ASSERT_EQ(next.Wait(), 0) << next.output();
        const nlohmann::json nr = next.Report();
        EXPECT_EQ(nr["settings"]["view_distance"], n.view) << n.flags;
        EXPECT_EQ(nr["streaming"]["view_distance"], n.view) << n.flags;
        // The view distance flag replaces that one setting; the stored mouse sensitivity must
        // still come through beside it.
        EXPECT_EQ(nr["settings"]["look_mouse"], 125) << n.flags;
    }
}

}  // namespace
