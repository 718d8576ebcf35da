/*
 * Checks the retained UI through a headless engine: how a rectangle is placed inside its parent,
 * how a button press becomes a message, and how an animator parameter makes a rectangle pulse.
 * Placement is tested on its own from a table of cases. The other tests share a fixture whose
 * scene puts a button under an object that counts the messages it receives. Each sets input or
 * component state first and then steps frames, because the effects appear only once a frame has
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "ui/UiButton.h"
#include "ui/UiRect.h"

namespace {

struct PlaceCase {
    const char* name;  // the case's test name
    // `size` is added to the span between the anchors, so it may be negative: 800 wide with -40
    // gives 760.
    glm::vec2 anchorMin, anchorMax, pivot, offset, size;
    GuiRect expected;
};

class UiRectPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(UiRectPlace, FollowsTheParentRectangle) {
    const PlaceCase& c = GetParam();
    UiRect r;
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.offset = c.offset;
    r.size = c.size;
    // For the centred case, x is 100 + 0.5 * 800 = 500 for the anchor, less 0.5 * 200 for the
    // pivot, giving 400.
    GuiRect got = r.Place({100, 50, 800, 600});
    EXPECT_FLOAT_EQ(got.x, c.expected.x);
    EXPECT_FLOAT_EQ(got.y, c.expected.y);
    EXPECT_FLOAT_EQ(got.width, c.expected.width);
    EXPECT_FLOAT_EQ(got.height, c.expected.height);
}

// The lambda turns `name` into part of the test's name, so names must be unique and hold no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, UiRectPlace,
    testing::Values(
        // Centred box.
        PlaceCase{"Centred",
                  {0.5f, 0.5f},
                  {0.5f, 0.5f},
                  {0.5f, 0.5f},
                  {0, 0},
                  {200, 100},
                  {400, 300, 200, 100}},
        // Pinned to the bottom right corner, 10 px in.
        PlaceCase{
            "BottomRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40}, {810, 600, 80, 40}},
        // Top-left corner, pivot top-left.
        PlaceCase{"TopLeftCorner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 20}, {105, 55, 50, 20}},
        // Stretched across the width with a 20 px margin, 30 px tall at the top.
        PlaceCase{"StretchedAcrossTheTop",
                  {0, 0},
                  {1, 0},
                  {0.5f, 0},
                  {0, 0},
                  {-40, 30},
                  {120, 50, 760, 30}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

struct GuiProbe : Component {
    std::function<void()> draw;
    void OnGUI() override {
        // Calling an empty std::function throws, so a probe without a callback draws nothing.
        if (draw) draw();
    }
};

// Sits on the button's parent, so a rising count proves that the message climbed the hierarchy.
struct Handler : Component {
    int bag = 0;
    bool OnMessage(std::string_view name) override {
        if (name != "OnBag") return false;
        ++bag;
        return true;
    }
};

struct UiFixture : testing::Test {
    Engine engine;
    HeadlessBackend backend;
    Handler* handler = nullptr;
    UiButton* button = nullptr;
    UiFixture() {
        engine.log.SetEcho(false);
        engine.SetBackend(&backend);
        // Loading the scene runs this builder, which fills `handler` and `button` before a test
        // body starts.
        engine.RegisterScene("U", [this](Scene& s) {
            GameObject& bagObject = s.CreateObject("Bag");
            handler = &bagObject.AddComponent<Handler>();
            GameObject& b = s.CreateObject("bag1", &bagObject);
            auto& rect = b.AddComponent<UiRect>();
            rect.anchorMin = rect.anchorMax = {0, 0};
            rect.pivot = {0, 0};
            // The button spans 10 to 110 across and 10 to 50 down, so the pointer tests' {50, 30}
            // lands inside.
            rect.offset = {10, 10};
            rect.size = {100, 40};
            button = &b.AddComponent<UiButton>();
            button->operation = "OnBag";
        });
        engine.LoadScene("U");
    }
    void Frame() { engine.Frame(1.0 / 60); }
};

TEST_F(UiFixture, ScriptedClickSendsTheOperationUpToTheHandler) {
    engine.inputSource = [](Input& in, int64_t frame) {
        // Frames count from 0, so the click arrives in the second Frame() call, and the third
        // shows it isn't repeated.
        if (frame == 1) in.Click("bag1");
    };
    Frame();
    EXPECT_EQ(handler->bag, 0);
    Frame();
    EXPECT_EQ(handler->bag, 1);
    Frame();
    EXPECT_EQ(handler->bag, 1);
}

TEST_F(UiFixture, HiddenButtonIgnoresClicksAndTheMissIsLogged) {
    button->gameObject().SetActive(false);
    engine.inputSource = [](Input& in, int64_t frame) {
        if (frame == 0) in.Click("bag1");
    };
    size_t before = engine.log.lineCount();
    Frame();
    EXPECT_EQ(handler->bag, 0);
    // Stops the test here if nothing was logged, before the last line is read.
    ASSERT_GT(engine.log.lineCount(), before);
    EXPECT_NE(engine.log.ring().back().find("bag1"), std::string::npos);
}

TEST_F(UiFixture, PointerClickPressesOnlyWhileThePointerIsFree) {
    engine.input.mousePosition = {50, 30};
    engine.input.cursorLocked = true;
    engine.input.SetMouseButton(0, true);
    Frame();
    EXPECT_EQ(button->pressCount(), 0) << "a locked pointer belongs to the game";
    // A frame with the button up makes the next press a new one rather than a continued hold.
    engine.input.SetMouseButton(0, false);
    Frame();
    engine.input.cursorLocked = false;
    engine.input.SetMouseButton(0, true);
    Frame();
    EXPECT_EQ(button->pressCount(), 1);
    EXPECT_EQ(handler->bag, 1);
    EXPECT_TRUE(engine.input.OverUi({50, 30})) << "its rectangle is kept for the touch layer";
}

TEST_F(UiFixture, AnimationParameterPulsesTheRectangle) {
    UiRect& rect = *button->gameObject().GetComponent<UiRect>();
    rect.pulseParameter = "Button";
    Animator& animator = button->gameObject().AddComponent<Animator>();
    std::vector<float> widths;  // in layout units
    GuiProbe& probe = button->gameObject().AddComponent<GuiProbe>();
    // Dividing by the scale turns screen pixels back into layout units, comparable with the width
    // of 100.
    probe.draw = [&] { widths.push_back(rect.ScreenRect()->width / Gui::Scale()); };
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FLOAT_EQ(*std::min_element(widths.begin(), widths.end()), 100);
    EXPECT_FLOAT_EQ(*std::max_element(widths.begin(), widths.end()), 100)
        << "still without the parameter";
    // Drops the still widths so that the extremes below come from the pulse alone.
    widths.clear();
    animator.SetInteger("Button", 1);
    for (int i = 0; i < 60; ++i) Frame();  // a whole beat and more
    EXPECT_LT(*std::min_element(widths.begin(), widths.end()), 97);
    EXPECT_GT(*std::max_element(widths.begin(), widths.end()), 103);
}

}  // namespace
