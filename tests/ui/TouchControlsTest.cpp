/*
 * Feeds made-up fingers into an engine on a headless backend and checks that the on-screen pads,
 * the stick and the look area come out as ordinary buttons, keys, mouse buttons and axes. The
 * fixture builds a scene holding just the controls, and each call of its Frame updates the finger
 * list and runs one engine frame. Tests therefore read the input as it stands after that frame,
 * and their presses depend on the order of the frames before.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "ui/TouchControls.h"

namespace {

// The layout is computed for the same 1280x720 as the backend's screen, so the positions the tests
// touch are those where the controls lie.
struct TouchFixture : testing::Test {
    Engine engine;
    HeadlessBackend backend;  // 1280 x 720
    TouchControls* controls = nullptr;
    TouchControls::Layout layout = TouchControls::LayoutFor({1280, 720});
    TouchFixture() {
        engine.log.SetEcho(false);
        engine.SetBackend(&backend);
        // The scene's builder runs when the scene is loaded, and only then is `controls` set.
        engine.RegisterScene("T", [this](Scene& s) {
            controls = &s.CreateObject("Controls").AddComponent<TouchControls>();
        });
        engine.LoadScene("T");
    }
    // Fingers as a backend reports them, then one frame.
    void Frame(std::vector<Touch> fingers) {
        // The fingers are captured by value, because the engine keeps this function after Frame
        // returns.
        engine.inputSource = [fingers](Input& in, int64_t) {
            for (const Touch& f : fingers) {
                // Fingers are matched by id: a known one is overwritten, a new one is appended. A
                // finger left out of the list is not removed here, so a test ends a touch by
                // sending its Ended phase.
                auto it = std::find_if(in.touches.begin(), in.touches.end(),
                                       [&](const Touch& t) { return t.id == f.id; });
                if (it == in.touches.end())
                    in.touches.push_back(f);
                else
                    *it = f;
            }
        };
        engine.Frame(1.0 / 60);
    }
    glm::vec2 Pad(TouchControls::Pad p) const { return layout.pads[size_t(p)].center; }
};

TEST_F(TouchFixture, HiddenUntilTheFirstFinger) {
    Frame({});
    EXPECT_FALSE(engine.input.touchControlsShown);
    // A touch is given as id, position, movement since the last frame, and phase.
    Frame({{1, {600, 300}, {0, 0}, Touch::Phase::Began}});
    EXPECT_TRUE(engine.input.touchControlsShown);
}

TEST_F(TouchFixture, PadsPressTheirButtonsKeysAndMouseButtons) {
    // `down` is true just in the frame of the press, `held` for as long as the finger stays.
    struct Case {
        TouchControls::Pad pad;
        std::function<bool(const Input&)> down, held;
    };
    std::vector<Case> cases = {
        {TouchControls::Pad::Jump, [](auto& i) { return i.GetButtonDown("Jump"); },
         [](auto& i) { return i.GetButton("Jump"); }},
        {TouchControls::Pad::AttackRay, [](auto& i) { return i.GetButtonDown("AttackRay"); },
         [](auto& i) { return i.GetButton("AttackRay"); }},
        {TouchControls::Pad::Ball, [](auto& i) { return i.GetButtonDown("Kaptoball"); },
         [](auto& i) { return i.GetButton("Kaptoball"); }},
        {TouchControls::Pad::Remove, [](auto& i) { return i.GetMouseButtonDown(0); },
         [](auto& i) { return i.GetMouseButton(0); }},
        {TouchControls::Pad::Place, [](auto& i) { return i.GetMouseButtonDown(1); },
         [](auto& i) { return i.GetMouseButton(1); }},
        {TouchControls::Pad::Inventory, [](auto& i) { return i.GetKeyDown(Key::E); },
         [](auto& i) { return i.GetKey(Key::E); }},
        {TouchControls::Pad::Pause, [](auto& i) { return i.GetKeyDown(Key::Escape); },
         [](auto& i) { return i.GetKey(Key::Escape); }},
    };
    // Each pad gets a finger id of its own, so one pad's touch cannot be taken for a continuation
    // of the last.
    int64_t id = 10;
    for (auto& c : cases) {
        SCOPED_TRACE(TouchControls::PadLabel(c.pad));
        glm::vec2 p = Pad(c.pad);
        // Three frames make one press: Began sets both down and held, Stationary keeps only held,
        // and Ended clears held.
        Frame({{id, p, {0, 0}, Touch::Phase::Began}});
        EXPECT_TRUE(c.down(engine.input));
        Frame({{id, p, {0, 0}, Touch::Phase::Stationary}});
        EXPECT_FALSE(c.down(engine.input));
        EXPECT_TRUE(c.held(engine.input));
        Frame({{id, p, {0, 0}, Touch::Phase::Ended}});
        EXPECT_FALSE(c.held(engine.input));
        ++id;
    }
}

TEST_F(TouchFixture, AFingerDownAndUpWithinOneFrameTapsItsPad) {
    struct Case {
        TouchControls::Pad pad;
        std::function<bool(const Input&)> down, held;
    };
    const std::vector<Case> cases = {
        {TouchControls::Pad::Jump, [](auto& i) { return i.GetButtonDown("Jump"); },
         [](auto& i) { return i.GetButton("Jump"); }},
        {TouchControls::Pad::Remove, [](auto& i) { return i.GetMouseButtonDown(0); },
         [](auto& i) { return i.GetMouseButton(0); }},
    };
    Frame({{1, {600, 300}, {0, 0}, Touch::Phase::Ended}});  // the controls show up
    int64_t id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(TouchControls::PadLabel(c.pad));
        // The finger is first seen when it has already ended, as happens when a quick tap fits
        // between two frames. The press must still be reported, or short taps would be lost.
        Frame({{id++, Pad(c.pad), {0, 0}, Touch::Phase::Ended}});
        EXPECT_TRUE(c.down(engine.input)) << "the tap went down";
        EXPECT_FALSE(c.held(engine.input)) << "and up again";
        // A frame without news checks that the tap is reported once and not again.
        Frame({});
        EXPECT_FALSE(c.down(engine.input));
    }
}

TEST_F(TouchFixture, StickMovesAndLookAreaTurnsAtTheSameTime) {
    glm::vec2 c = layout.stick.center;
    float r = layout.stick.radius;
    // Finger 1 lands on the middle of the stick and finger 2 outside it, at 700,300, where
    // dragging turns the view. Each keeps its role by its id.
    Frame({{1, c, {0, 0}, Touch::Phase::Began}, {2, {700, 300}, {0, 0}, Touch::Phase::Began}});
    // Push the stick up and far right (clamped to length 1), drag the look finger.
    Frame({{1, c + glm::vec2(3 * r, 0), {3 * r, 0}, Touch::Phase::Moved},
           {2, {720, 290}, {20, -10}, Touch::Phase::Moved}});
    // The finger is three radii to the right of the centre, which would give 3 without the clamp.
    EXPECT_FLOAT_EQ(engine.input.GetAxis("Horizontal"), 1);
    EXPECT_NEAR(engine.input.GetAxis("Vertical"), 0, 1e-6);
    EXPECT_GT(engine.input.GetAxis("Mouse X"), 0);
    // Screen y grows downwards, so the drag from 300 to 290 has a movement of -10 and must come
    // out positive on this axis.
    EXPECT_GT(engine.input.GetAxis("Mouse Y"), 0) << "dragging up looks up";
    // Half a radius up gives 0.5 on the vertical axis. Finger 2 is left out on purpose: its
    // earlier movement of 20 must not be applied a second time.
    Frame({{1, c + glm::vec2(0, -r / 2), {0, 0}, Touch::Phase::Moved}});
    EXPECT_NEAR(engine.input.GetAxis("Vertical"), 0.5f, 1e-5);
    EXPECT_EQ(engine.input.GetAxis("Mouse X"), 0) << "look deltas last one frame";
    Frame({{1, c, {0, 0}, Touch::Phase::Ended}});
    Frame({});
    EXPECT_EQ(engine.input.GetAxis("Vertical"), 0);
}

TEST_F(TouchFixture, SwitchedOffLayerLetsGoOfEverything) {
    glm::vec2 p = Pad(TouchControls::Pad::Jump);
    Frame({{1, p, {0, 0}, Touch::Phase::Began}});
    ASSERT_TRUE(engine.input.GetButton("Jump"));
    // No frame runs between this and the checks, so the button has to be released by the switching
    // off itself. A layer that waited for its next update would leave Jump held.
    controls->gameObject().SetActive(false);
    EXPECT_FALSE(engine.input.GetButton("Jump"));
    // The input must also drop its pointer to the layer that was switched off.
    EXPECT_EQ(engine.input.touchLayer, nullptr);
}

}  // namespace
