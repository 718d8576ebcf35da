/*
 * Checks the menu's start and rate buttons, the two answers to the rating prompt, and how the
 * advertising bootstrap follows the player between menu and game. One fixture builds two small
 * scenes by hand with a test store address, so a button can be pressed without the rest of the
 * game; the other registers the real scenes and opens the default one. Both drive the engine
 * through ShellFixture's clicks, taps and frames, then read saved keys, pointer flags, ad counts
 * and what FakeOpener recorded. A FakeOpener has to exist before the press whose page it is to
 * record.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "scenes/MenuScene.h"
#include "scenes/SceneData.h"
#include "shell/AdsBootstrap.h"
#include "shell/CanvasRate.h"
#include "shell/GUIManager.h"
#include "shell/MenuGL.h"
#include "shell/ShellFixture.h"
#include "shell/StorePage.h"
#include "ui/Ads.h"
#include "ui/UiButton.h"

namespace {

const std::string BASE = "https://store.example/apps/details?id=";
const std::string PAGE = BASE + "com.test.game&hl=ru";

TEST(StorePage, IsTheBaseThenTheIdThenTheLanguage) {
    EXPECT_EQ(StorePageUrl(BASE, "com.test.game"), PAGE);
}

// A menu with MenuGL and a prompt with CanvasRate, both pointing at a test
// store, and an empty game scene to start.
class ShellButtons : public testing::Test {
protected:
    void SetUp() override {
        // StartGame loads a scene by this name, so it must be registered even though nothing in it
        // is needed.
        f.engine.RegisterScene("Game", [](Scene&) {});
        // The builder stores new pointers whenever Menu is loaded, so menu and prompt belong to
        // the latest load. Don't use them once a test has moved on to Game.
        f.engine.RegisterScene("Menu", [this](Scene& scene) {
            menu = &scene.CreateObject("Menu").AddComponent<MenuGL>();
            menu->Bundle_Id = "com.test.game";
            menu->storeBaseUrl = BASE;
            UiButton& start = scene.CreateObject("StartButton").AddComponent<UiButton>();
            start.operation = "StartGame";
            // The button holds just an operation name and a target; the press reaches StartGame
            // through the object that carries MenuGL.
            start.target = menu->gameObject().ref();
            GameObject& p = scene.CreateObject("CanvasRate");
            prompt = &p.AddComponent<CanvasRate>();
            prompt->Bundle_Id = "com.test.game";
            prompt->storeBaseUrl = BASE;
            // Hidden at first, so that a test's SetActive(true) is a real change of state. The
            // pointer checks that follow it rely on that.
            p.SetActive(false);
        });
        f.engine.LoadScene("Menu");
    }
    ShellFixture f{false};
    MenuGL* menu = nullptr;
    CanvasRate* prompt = nullptr;
};

TEST_F(ShellButtons, StartingThreeTimesCountsThreeAndLoadsTheGame) {
    for (int i = 1; i <= 3; ++i) {
        // Each round ends in Game, which has no StartButton, so the menu is loaded again. The
        // count lives in the engine's keys and outlasts these loads, giving 1, 2, 3.
        f.engine.LoadScene("Menu");
        f.Click("StartButton");
        EXPECT_EQ(f.engine.keys.GetInt("FirstTime"), i);
        EXPECT_EQ(f.engine.scene().name(), "Game");
    }
}

TEST_F(ShellButtons, RateRemembersTheChoiceAndOpensTheStorePage) {
    FakeOpener opener("menu-rate");
    menu->gameObject().SendMessage("Rate");
    EXPECT_EQ(f.engine.keys.GetInt("Rate"), 1);
    // Comparing the whole record, line end included, also shows that the page was opened once and
    // not twice.
    EXPECT_EQ(opener.Opened(), PAGE + "\n");
}

TEST_F(ShellButtons, TheChoiceToRateIsKeptWhenNoPageOpens) {
    FakeOpener none("none", false);
    menu->Rate();
    EXPECT_EQ(f.engine.keys.GetInt("Rate"), 1);
    // Cleared so that the 1 checked below must come from the prompt's button and is not left over
    // from the menu's.
    f.engine.keys.SetInt("Rate", 0);
    prompt->gameObject().SetActive(true);
    prompt->OnRate_button();
    EXPECT_EQ(f.engine.keys.GetInt("Rate"), 1);
    EXPECT_FALSE(prompt->gameObject().activeSelf());
}

TEST_F(ShellButtons, ThePromptsButtons) {
    struct Case {
        const char* button;
        int rate;
        const char* opened;
    } cases[] = {{"OnCLose_Button", 0, ""}, {"OnRate_button", 1, "page"}};
    for (const Case& c : cases) {
        FakeOpener opener(c.button);
        // The keys outlast a case, so a 1 from an earlier case would spoil the close button's
        // expected 0 if the order changed.
        f.engine.keys.SetInt("Rate", 0);
        GameObject& p = prompt->gameObject();
        p.SetActive(true);  // as the streamer shows it
        EXPECT_TRUE(f.engine.input.cursorVisible) << c.button;
        EXPECT_FALSE(f.engine.input.cursorLocked) << c.button;
        // The handler is found by its text, so the spelling has to match to the letter, odd
        // capitals included. A result of 1 shows that it was found.
        EXPECT_EQ(p.SendMessage(c.button), 1) << c.button;
        EXPECT_FALSE(p.activeSelf()) << c.button;
        EXPECT_EQ(f.engine.keys.GetInt("Rate"), c.rate) << c.button;
        EXPECT_EQ(opener.Opened(), c.rate ? PAGE + "\n" : "") << c.button;
        EXPECT_FALSE(f.engine.input.cursorVisible) << "the game takes the pointer back";
    }
}

TEST_F(ShellButtons, WhilePausedThePromptsButtonsAreCoveredByThePausePanel) {
    FakeOpener opener("covered");
    GameObject& p = prompt->gameObject();
    p.SetActive(true);
    // This small scene has no pause panel, so the buttons have to tell the pause from the engine's
    // time scale alone.
    f.engine.time.timeScale = GUIManager::PAUSED_TIME_SCALE;
    for (const char* button : {"OnRate_button", "OnCLose_Button"}) {
        p.SendMessage(button);
        EXPECT_TRUE(p.activeSelf()) << button;
    }
    EXPECT_EQ(f.engine.keys.GetInt("Rate"), 0);
    EXPECT_EQ(opener.Opened(), "");
    // Closed some other way while paused, it leaves the paused game's pointer free.
    prompt->OnCLose_Button();
    // The direct call closes the prompt although the same name sent as a message did not, so the
    // pause check sits on the message path and not in the method.
    EXPECT_FALSE(p.activeSelf());
    EXPECT_TRUE(f.engine.input.cursorVisible);
}

// The game's own scenes, with the advertising bootstrap.
class ShellScenes : public testing::Test {
protected:
    void SetUp() override {
        RegisterScenes(f.engine);
        f.engine.LoadScene(DefaultSceneName(f.engine));
        // One frame lets the components start before Ads is looked up and its recorded calls are
        // read.
        f.Frame();
        ads = Ads::Find(f.engine.scene());
    }
    // Adds up three kinds of ad, so a test holds whichever of them an Escape brings up. Needs ads
    // to be non-null.
    int Shown() const {
        const Ads::Counts& c = ads->counts();
        return c.interstitial + c.skippableVideo + c.rewardedVideo;
    }
    ShellFixture f;
    Ads* ads = nullptr;
};

TEST_F(ShellScenes, APlainStartOpensTheMenuWithTheServiceUp) {
    EXPECT_EQ(f.engine.scene().name(), "Menu");
    ASSERT_NE(ads, nullptr);
    const AdsBootstrap* bootstrap = f.engine.scene().FindObjectOfType<AdsBootstrap>();
    ASSERT_NE(bootstrap, nullptr);
    EXPECT_EQ(bootstrap->appKey, AdsAppKey(f.engine));
    EXPECT_FALSE(bootstrap->appKey.empty());
    EXPECT_EQ(ads->appKey(), bootstrap->appKey);
    // Copies the first three calls, because their order is what counts: confirm comes before
    // initialise. At least three must have been recorded, or the range runs past the end.
    std::deque<std::string> first(ads->calls().begin(), ads->calls().begin() + 3);
    EXPECT_EQ(first[0], "confirm(2)");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; the text after the bracket is not compared but is printed on failure.
    EXPECT_EQ(first[1].rfind("initialise(131)", 0), 0u) << first[1];
    EXPECT_EQ(first[2], "set automatic caching(131, on)");
    EXPECT_EQ(ads->initializedTypes(), 131);
}

TEST_F(ShellScenes, TheStartButtonStartsTheGame) {
    f.Click("StartButton");
    EXPECT_EQ(f.engine.scene().name(), "Game");
    EXPECT_EQ(f.engine.keys.GetInt("FirstTime"), 1);
}

TEST_F(ShellScenes, TheRateButtonOpensTheConfiguredStorePage) {
    FakeOpener opener("scene-rate");
    f.Click("RateButton");
    EXPECT_EQ(opener.Opened(), StoreBaseUrl(f.engine) + BundleId() + "&hl=ru\n");
    EXPECT_EQ(f.engine.keys.GetInt("Rate"), 1);
}

TEST_F(ShellScenes, EverySecondEscapeShowsAnAd) {
    // Waits just past the caching time so that an ad is ready; otherwise the second Escape could
    // have nothing to show.
    f.Seconds(ads->cacheSeconds + 0.1);
    AdsBootstrap* bootstrap = f.engine.scene().FindObjectOfType<AdsBootstrap>();
    f.Tap(Key::Escape);
    EXPECT_EQ(Shown(), 0);
    f.Tap(Key::Escape);
    EXPECT_EQ(Shown(), 1);
    f.Tap(Key::Escape);  // under the ad: the game hears nothing
    EXPECT_EQ(Shown(), 1);
    // The second press set the count back to 0. Had the third been heard under the ad, this would
    // be 1 and the log would hold three "esc" lines instead of two.
    EXPECT_EQ(bootstrap->escapePresses, 0);
    auto& ring = f.engine.log.ring();
    EXPECT_EQ(std::count(ring.begin(), ring.end(), "esc"), 2);
}

TEST_F(ShellScenes, TheBootstrapAndItsCountLiveOnInTheGame) {
    f.Seconds(ads->cacheSeconds + 0.1);
    f.Tap(Key::Escape);  // one in the menu
    f.Click("StartButton");
    ASSERT_EQ(f.engine.scene().name(), "Game");
    EXPECT_EQ(f.engine.scene().FindObjectsOfType<AdsBootstrap>().size(), 1u);
    // The same pointer, not just an equal object: the menu's service was carried into the game and
    // not built anew.
    EXPECT_EQ(Ads::Find(f.engine.scene()), ads);
    f.Frame();
    f.Tap(Key::Escape);  // one in the game: it pauses, and the ad comes
    EXPECT_EQ(Shown(), 1);
    // The one key press reaches both listeners: the manager pauses the game, and the bootstrap
    // counts its second press.
    EXPECT_TRUE(GUIManager::IsPause(f.engine));
}

TEST_F(ShellScenes, InTheGameTheSecondEscapeResumesAndShowsAnAd) {
    f.Seconds(ads->cacheSeconds + 0.1);
    f.Click("StartButton");
    f.Frames(2);
    Input& input = f.engine.input;
    EXPECT_FALSE(input.cursorVisible);
    f.Tap(Key::Escape);
    EXPECT_TRUE(GUIManager::IsPause(f.engine));
    EXPECT_EQ(Shown(), 0);
    f.Tap(Key::Escape);
    EXPECT_FALSE(GUIManager::IsPause(f.engine));
    ASSERT_TRUE(ads->showing());
    // The pointer is handed to the ad during a frame, so one has to pass before the flags are
    // read.
    f.Frame();
    EXPECT_TRUE(input.cursorVisible) << "the ad's button needs the pointer";
    EXPECT_FALSE(input.cursorLocked);
    // A little longer than the ad lasts, so it ends by itself. The pointer must then follow the
    // game, which was resumed before the ad came up.
    f.Seconds(ads->ShownDuration() + 0.2);
    EXPECT_FALSE(ads->showing());
    EXPECT_FALSE(input.cursorVisible) << "back to the resumed game's pointer";
    EXPECT_TRUE(input.cursorLocked);
}

TEST_F(ShellScenes, FromThePauseBackToTheMenuAndIntoANewGame) {
    f.Click("StartButton");
    f.Frames(2);
    f.Tap(Key::Escape);
    f.Click("MenuButton");
    ASSERT_EQ(f.engine.scene().name(), "Menu");
    // Leaving from the pause has to restore the time scale, or the next game would begin paused.
    EXPECT_DOUBLE_EQ(f.engine.time.timeScale, 1.0);
    EXPECT_TRUE(f.engine.input.cursorVisible);
    EXPECT_FALSE(f.engine.input.cursorLocked);
    EXPECT_EQ(f.engine.scene().FindObjectsOfType<AdsBootstrap>().size(), 1u)
        << "no second bootstrap";
    f.Frames(2);
    f.Click("StartButton");
    ASSERT_EQ(f.engine.scene().name(), "Game");
    EXPECT_EQ(f.engine.keys.GetInt("FirstTime"), 2);
    f.Frames(2);
    f.Tap(Key::Escape);
    EXPECT_TRUE(GUIManager::IsPause(f.engine)) << "the new scene's manager answers";
}

TEST_F(ShellScenes, TheGameSceneOpenedDirectlyBringsItsOwnBootstrap) {
    // A separate engine, because the one from SetUp has already been through the menu and has its
    // bootstrap from there.
    ShellFixture g;
    RegisterScenes(g.engine);
    g.engine.LoadScene("Game");
    g.Frame();
    EXPECT_EQ(g.engine.scene().FindObjectsOfType<AdsBootstrap>().size(), 1u);
    ASSERT_NE(Ads::Find(g.engine.scene()), nullptr);
    EXPECT_TRUE(Ads::Find(g.engine.scene())->initialized());
    ASSERT_NE(GUIManager::guimanager(g.engine.scene()), nullptr);
    CanvasRate* prompt = nullptr;
    // The prompt starts inactive, so the whole object list is walked instead of asking the scene
    // for it.
    for (auto& o : g.engine.scene().objects())
        if (auto* c = o->GetComponent<CanvasRate>()) prompt = c;
    ASSERT_NE(prompt, nullptr) << "on the rating prompt's object";
    EXPECT_EQ(prompt->storeBaseUrl, StoreBaseUrl(g.engine));
    EXPECT_EQ(prompt->Bundle_Id, BundleId());
}

TEST(ShellSettings, TheStoreAndKeyComeFromSettingsWhenGiven) {
    EngineConfig config = QuietConfig();
    config.settings.storeUrl = "https://other.example/?app=";
    config.settings.adsAppKey = "from-the-flag";
    Engine engine(config);
    EXPECT_EQ(StoreBaseUrl(engine), "https://other.example/?app=");
    EXPECT_EQ(AdsAppKey(engine), "from-the-flag");
    // Without settings just the form of the defaults is checked, so their actual values can change
    // without breaking this test.
    Engine plain(QuietConfig());
    EXPECT_EQ(StoreBaseUrl(plain).rfind("https://", 0), 0u);
    EXPECT_FALSE(AdsAppKey(plain).empty());
}

}  // namespace
