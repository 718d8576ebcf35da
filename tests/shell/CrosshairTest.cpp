/*
 * Checks that the crosshair goes away while something covers the game and comes back afterwards.
 * One scene holds the crosshair, an inactive panel, the inventory and the ad service, and a single
 * table-driven test opens and closes each cover in turn. The covers share that scene, so each
 * round must leave it uncovered for the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ShellFixture.h"
#include "character/InventoryGUI.h"
#include "shell/GameGUI.h"
#include "ui/Ads.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"

namespace {

constexpr int INTERSTITIAL_AD = AdType::INTERSTITIAL;

// The crosshair beside what can cover the game: a modal panel (as the rating
// prompt, the offers, the bag list and the pause panel are built), the block
// inventory and the advertising service.
struct CrosshairOver : testing::Test {
    void SetUp() override {
        f.engine.RegisterScene("Game", [this](Scene& scene) {
            GameObject& manager = scene.CreateObject("GUIManager");
            crosshair = &manager.AddComponent<GameGUI>();
            panel = &scene.CreateObject("CanvasRate");
            UiRect& rect = panel->AddComponent<UiRect>();
            rect.size = {340, 190};
            panel->AddComponent<UiImage>().panel = true;
            panel->SetActive(false);
            inventory = &scene.CreateObject("Player").AddComponent<InventoryGUI>();
            ads = &scene.CreateObject("Ads").AddComponent<Ads>();
        });
        // Loading runs the builder that sets the pointers, so the ad calls have to follow it. The
        // wait then lets the interstitial finish caching.
        f.engine.LoadScene("Game");
        ads->Initialize("test-key-1234", INTERSTITIAL_AD);
        ads->SetAutoCache(INTERSTITIAL_AD, true);
        f.Seconds(ads->cacheSeconds + 0.1);
    }

    ShellFixture f;
    GameGUI* crosshair = nullptr;
    GameObject* panel = nullptr;
    InventoryGUI* inventory = nullptr;
    Ads* ads = nullptr;
};

TEST_F(CrosshairOver, AModalPanelHidesItUntilThePanelCloses) {
    struct Case {
        const char* what;
        std::function<void(CrosshairOver&)> open, close;
    };
    // An ASSERT inside a lambda leaves only the lambda. If Show failed, the loop would go on and
    // the crosshair check would fail too.
    const Case cases[] = {
        {"panel", [](CrosshairOver& t) { t.panel->SetActive(true); },
         [](CrosshairOver& t) { t.panel->SetActive(false); }},
        {"inventory", [](CrosshairOver& t) { t.f.Tap(Key::E); },
         [](CrosshairOver& t) { t.f.Tap(Key::E); }},
        {"ad", [](CrosshairOver& t) { ASSERT_TRUE(t.ads->Show(INTERSTITIAL_AD)); },
         [](CrosshairOver& t) { t.f.Seconds(t.ads->ShownDuration() + 30); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.Frames(2);
        // Confirms the starting state, so a cover left over from the round before is not taken for
        // this one's effect.
        ASSERT_TRUE(crosshair->shown());
        c.open(*this);
        f.Frames(2);
        EXPECT_FALSE(crosshair->shown());
        // The ad case closes by running out: it waits 30 seconds beyond ShownDuration instead of
        // calling Close.
        c.close(*this);
        f.Frames(2);
        EXPECT_TRUE(crosshair->shown());
    }
}

}  // namespace
