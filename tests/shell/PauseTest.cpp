/*
 * Tests pausing as one state spread over several objects: the engine's time scale, the pointer,
 * the crosshair, the pause component and its panel must change together. The fixture builds a
 * manager object with these parts, and buttons that name an operation and target that object.
 * Tests press keys or click buttons, then call ExpectPaused to compare the whole state. Others
 * cover leaving for the menu, quitting, and finding the manager through its scene.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "shell/GUIManager.h"
#include "shell/GameGUI.h"
#include "shell/PauseGUI.h"
#include "ui/UiButton.h"

namespace {

// Counts the pause messages that reach its object.
struct Listener : Component {
    int pauses = 0, resumes = 0;
    bool OnMessage(std::string_view name) override {
        // The comma operator counts the message and then returns true, which reports it as
        // handled. Other names return false.
        if (name == "OnPause") return ++pauses, true;
        if (name == "OnResume") return ++resumes, true;
        return false;
    }
};
struct Deaf : Component {};  // has no pause operations at all

// A manager object as the game scene has it, plus a listener and a deaf
// component, and a menu scene to leave to.
class PauseTest : public testing::Test {
protected:
    void SetUp() override {
        f.engine.RegisterScene("Menu", [](Scene&) {});
        f.engine.RegisterScene("Game", [this](Scene& scene) {
            GameObject& o = scene.CreateObject("GUIManager");
            manager = &o.AddComponent<GUIManager>();
            crosshair = &o.AddComponent<GameGUI>();
            pause = &o.AddComponent<PauseGUI>();
            listener = &o.AddComponent<Listener>();
            // Pause messages reach this component's object as well, so pausing has to work with a
            // component that does not handle them.
            o.AddComponent<Deaf>();
            panel = &scene.CreateObject("PausePanel", &o);
            for (auto [name, operation] :
                 {std::pair{"ResumeButton", "OnResume"}, std::pair{"MenuButton", "MainMenu"},
                  std::pair{"QuitButton", "Quit"}}) {
                UiButton& b = scene.CreateObject(name, panel).AddComponent<UiButton>();
                // The operation is plain text, resolved on the manager object when the button is
                // pressed, so a misspelt name shows up only in the click tests.
                b.operation = operation;
                b.target = o.ref();
            }
            panel->SetActive(false);
            pause->panel = panel->ref();
            // The game starts unpaused, so both the panel and the component begin switched off, as
            // ExpectPaused(false) demands.
            pause->SetEnabled(false);
        });
        f.engine.LoadScene("Game");
        f.Frame();
    }
    // Takes each part of the state in turn, so a pause or resume that forgets one of them fails
    // with the name of the step.
    void ExpectPaused(bool paused, const char* when) {
        const Input& input = f.engine.input;
        EXPECT_EQ(GUIManager::IsPause(f.engine), paused) << when;
        EXPECT_DOUBLE_EQ(f.engine.time.timeScale, paused ? 0.0001 : 1.0) << when;
        EXPECT_EQ(input.cursorVisible, paused) << when;
        EXPECT_EQ(input.cursorLocked, !paused) << when;
        EXPECT_EQ(crosshair->enabled(), !paused) << when;
        EXPECT_EQ(pause->enabled(), paused) << when;
        EXPECT_EQ(panel->activeSelf(), paused) << when;
    }

    ShellFixture f{false};
    GUIManager* manager = nullptr;
    GameGUI* crosshair = nullptr;
    PauseGUI* pause = nullptr;
    Listener* listener = nullptr;
    GameObject* panel = nullptr;
};

// The limit itself counts as paused: 0.1 is, 0.11 is not. The 0.0001 that a pause sets lies far
// below it.
TEST(PauseThreshold, PausedAtOneTenthOrSlower) {
    struct Case {
        double scale;
        bool paused;
    } cases[] = {{0.1, true}, {0.11, false}, {0.0001, true}, {0, true}, {1, false}};
    for (const Case& c : cases) EXPECT_EQ(GUIManager::IsPause(c.scale), c.paused) << c.scale;
}

TEST_F(PauseTest, StartsRunningWithThePointerHiddenAndLocked) { ExpectPaused(false, "start"); }

TEST_F(PauseTest, EscapePausesAndEscapeAgainResumes) {
    f.Tap(Key::Escape);
    ExpectPaused(true, "first Escape");
    // Extra frames show that the pause holds after the key press and is not undone by a later
    // update.
    f.Frames(3);
    ExpectPaused(true, "while paused");
    f.Tap(Key::Escape);
    ExpectPaused(false, "second Escape");
    EXPECT_EQ(listener->pauses, 1);
    EXPECT_EQ(listener->resumes, 1);
}

TEST_F(PauseTest, GameTimeAlmostStopsWhilePaused) {
    f.Tap(Key::Escape);
    double t0 = f.engine.time.time;
    f.Seconds(10);
    // Ten seconds at a scale of 0.0001 add about 0.001 to game time, well under the limit.
    EXPECT_LT(f.engine.time.time - t0, 0.01);
}

// Tab changes the pointer alone, while time and the crosshair carry on. The pause and resume that
// follow must end with it hidden, not restore the freed pointer found before the pause.
TEST_F(PauseTest, TabFreesThePointerWithoutPausingUntilAResumeHidesIt) {
    f.Tap(Key::Tab);
    f.Frames(5);
    EXPECT_FALSE(GUIManager::IsPause(f.engine));
    EXPECT_TRUE(f.engine.input.cursorVisible);
    EXPECT_FALSE(f.engine.input.cursorLocked);
    EXPECT_TRUE(crosshair->enabled());
    f.Tap(Key::Escape);
    f.Tap(Key::Escape);
    ExpectPaused(false, "after pause and resume");
}

TEST_F(PauseTest, TheResumeButtonResumesLikeEscape) {
    f.Tap(Key::Escape);
    f.Click("ResumeButton");
    ExpectPaused(false, "resumed by the button");
    // The button must send the same message as Escape, and send it once.
    EXPECT_EQ(listener->resumes, 1);
}

TEST_F(PauseTest, MainMenuLeavesThePausedGameWithTimeRunning) {
    f.Tap(Key::Escape);
    f.Click("MenuButton");
    EXPECT_EQ(f.engine.scene().name(), "Menu");
    // The time scale belongs to the engine and outlives the scene, so without a reset the menu
    // would run at 0.0001.
    EXPECT_DOUBLE_EQ(f.engine.time.timeScale, 1.0);
    // The pointer stays free, unlike after a resume, because the menu needs it.
    EXPECT_TRUE(f.engine.input.cursorVisible);
    EXPECT_FALSE(f.engine.input.cursorLocked);
}

TEST_F(PauseTest, QuitAsksTheEngineToStop) {
    f.Tap(Key::Escape);
    f.Click("QuitButton");
    EXPECT_TRUE(f.engine.quitRequested());
}

TEST_F(PauseTest, TheManagerIsFoundAgainAfterItsSceneIsGone) {
    EXPECT_EQ(GUIManager::guimanager(f.engine.scene()), manager);
    f.engine.LoadScene("Menu");
    EXPECT_EQ(GUIManager::guimanager(f.engine.scene()), nullptr);
    f.engine.LoadScene("Game");
    // The builder has set manager to the new object by now, so this compares against the second
    // manager and not the destroyed one.
    EXPECT_EQ(GUIManager::guimanager(f.engine.scene()), manager);
}

// Two engines live side by side here. A single pointer shared by the process would give the first
// scene the manager created last.
TEST_F(PauseTest, EachEngineFindsTheManagerOfItsOwnScene) {
    EXPECT_EQ(GUIManager::guimanager(f.engine.scene()), manager);
    ShellFixture other(false);
    GUIManager* second = nullptr;
    other.engine.RegisterScene("Game", [&](Scene& scene) {
        second = &scene.CreateObject("GUIManager").AddComponent<GUIManager>();
    });
    other.engine.LoadScene("Game");
    EXPECT_EQ(GUIManager::guimanager(other.engine.scene()), second);
    EXPECT_EQ(GUIManager::guimanager(f.engine.scene()), manager);
}

// The odd 301 by 201 screen rules out rounding: its centre is 150.5, 100.5, so a label 8 wide and
// 15 high starts at 146.5, 93.
TEST(Crosshair, StaysCentredWhateverTheScreen) {
    struct Case {
        glm::vec2 screen, label;
    } cases[] = {{{1280, 720}, {7, 13}},
                 {{800, 600}, {7, 13}},
                 {{2560, 1440}, {14, 26}},
                 {{301, 201}, {8, 15}}};
    for (const Case& c : cases) {
        GuiRect r = GameGUI::CrosshairRect(c.screen, c.label);
        EXPECT_FLOAT_EQ(r.center().x, c.screen.x / 2);
        EXPECT_FLOAT_EQ(r.center().y, c.screen.y / 2);
        EXPECT_FLOAT_EQ(r.width, c.label.x);
        EXPECT_FLOAT_EQ(r.height, c.label.y);
    }
}

}  // namespace
