#include <gtest/gtest.h>

#include "creatures/Bag.h"
#include "creatures/BattleRay.h"
#include "creatures/CreatureWorld.h"
#include "engine/Animator.h"
#include "generation/LoadState.h"
#include "scenes/CreatureScreens.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace {

// The game's bag screen over a stone floor at height 50 (top 50.5); the
// camera stands above (0, 50, 0) and looks straight down.
struct BagScreen : testing::Test {
    CreatureWorld w;
    SavedKeys& keys = w.engine.keys;
    Bag* bag = nullptr;
    GameObject* camera = nullptr;
    int videos = 0;

    void Open() {
        w.Floor(50, -5, 5, -5, 5);
        w.player->transform().SetPosition({0, 52, 0});
        w.engine.scene().Build([&] {
            camera = &w.engine.scene().CreateObject("Main Camera", w.player);
            camera->transform().localPosition = {0, 1.5f, 0};
            camera->transform().localRotation = EulerDegrees(90, 0, 0);
            bag = BuildBagScreen(w.engine.scene(), *camera).GetComponent<Bag>();
        });
        bag->showRewardedVideo = [this](std::function<void()> watched) {
            ++videos;
            watched();
        };
        w.Frame();
    }
    void Press(const std::string& operation) { bag->gameObject().SendMessage(operation); }
    bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    std::string Text(const Ref<GameObject>& o) { return o->GetComponent<UiText>()->text; }
    // Runs until the next frame whose number is divisible by n has run.
    void ThroughFrameDivisibleBy(int n) {
        do w.Frame();
        while ((w.engine.time.frameCount - 1) % n != 0);  // counted up as a frame ends
    }
};

TEST_F(BagScreen, FirstRunGivesEveryKindLevelOneAndOffersTheLockedOnes) {
    Open();
    for (const CompanionKind& kind : COMPANION_KINDS) {
        EXPECT_EQ(keys.GetInt(kind.levelKey), 1) << kind.tag;
        EXPECT_TRUE(w.game().Alive(kind)) << kind.tag;
        if (!kind.unlockKey.empty()) {
            EXPECT_FALSE(keys.HasKey(kind.unlockKey)) << kind.tag;
        }
    }
    EXPECT_FALSE(Shown(bag->kindList));
    Press("OnBag");
    EXPECT_FALSE(Shown(bag->bagPanel));
    EXPECT_FALSE(Shown(bag->panel_balls));
    w.Frame(10);
    for (const CompanionKind& kind : COMPANION_KINDS)
        EXPECT_EQ(Shown(bag->buttons_watch[size_t(kind.index)]), !kind.unlockKey.empty())
            << kind.tag;
    EXPECT_EQ(Text(bag->text_lvl[3]), "Level 1");
    Press("OnClose_Bag");
    EXPECT_TRUE(Shown(bag->bagPanel));
    EXPECT_TRUE(Shown(bag->panel_balls));
    EXPECT_FALSE(Shown(bag->kindList));
}

TEST_F(BagScreen, TheUnlockChainFollowsLevelsAboveTwo) {
    keys.SetInt("Zibbit_lvl", 3);
    keys.SetInt("Flarnet_lvl", 2);  // unlocks itself (above 1), not Leafro
    keys.SetInt("Mirri_lvl", 5);    // Gobbun follows from Mirri
    Open();
    EXPECT_EQ(keys.GetInt("Flarn_unlock"), 1);
    EXPECT_EQ(keys.GetInt("Leafro_unlock"), 0);
    EXPECT_EQ(keys.GetInt("Mirri_unlock"), 1);
    EXPECT_EQ(keys.GetInt("Gobbun_unlock"), 1);
    EXPECT_EQ(keys.GetInt("Wobbet_unlock"), 0);

    Press("OnBag");
    keys.SetInt("Flarnet_lvl", 3);  // while the list is open
    w.Frame();
    EXPECT_EQ(keys.GetInt("Leafro_unlock"), 1);
    EXPECT_EQ(Text(bag->text_lvl[1]), "Level 3");
    w.Frame(10);
    EXPECT_FALSE(Shown(bag->buttons_watch[1])) << "unlocked and alive: no offer";
    EXPECT_TRUE(Shown(bag->buttons_watch[3])) << "Drizzop is still locked";
}

TEST_F(BagScreen, FlarnetsFormAndPictureFollowItsLevel) {
    struct Case {
        int level;
        const char* form;
    };
    Open();
    Press("OnBag");
    for (const Case& c : {Case{2, "Flarnet"}, Case{3, "Flarnox"}, Case{5, "Flarnox"},
                          Case{6, "Flarnet Final"}, Case{20, "Flarnet Final"}}) {
        keys.SetInt("Flarnet_lvl", c.level);
        EXPECT_EQ(bag->TemplateFor(1).name, c.form) << c.level;
    }
    keys.SetInt("Flarnet_lvl", 4);
    w.Frame();
    EXPECT_TRUE(Shown(bag->button_evolve_flarnox));
    EXPECT_FALSE(Shown(bag->button_base[1]));
    EXPECT_FALSE(Shown(bag->button_evolve[1]));
    keys.SetInt("Flarnet_lvl", 6);
    w.Frame();
    EXPECT_TRUE(Shown(bag->button_evolve[1]));
    EXPECT_FALSE(Shown(bag->button_evolve_flarnox));
    keys.SetInt("Leafro_lvl", 3);
    w.Frame();
    EXPECT_TRUE(Shown(bag->button_evolve[2]));
    EXPECT_FALSE(Shown(bag->button_base[2]));
    EXPECT_EQ(bag->TemplateFor(2).name, "Leafro Evolved");
}

TEST_F(BagScreen, AKindButtonPlacesItsCompanionOnThePointedBlock) {
    Open();
    EXPECT_EQ(bag->GetCursor(false), Vector3i(0, 51, 0));
    Press("OnBag");
    Press("On_Zibbit");
    w.Frame();
    GameObject* c = w.game().companion_object.get();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->CompareTag("Zibbit"));
    EXPECT_NEAR(c->transform().position().y, 50.5f, 0.05f) << "on top of the block";
    // The list shuts so the companion at the crosshair shows, and a line says who came.
    EXPECT_FALSE(Shown(bag->kindList));
    EXPECT_TRUE(Shown(bag->bagPanel));
    EXPECT_TRUE(Shown(bag->text_message));
    EXPECT_EQ(Text(bag->text_message), "Zibbit is out!");
    // One companion at a time: a locked kind's press changes nothing.
    Press("On_Wobbet");
    w.Frame();
    EXPECT_EQ(w.Count("Zibbit"), 1u);
    EXPECT_EQ(w.Count("Wobbet"), 0u);
}

TEST_F(BagScreen, WithACompanionOutAKindButtonRecallsItAndFieldsTheNewKind) {
    Open();
    keys.SetInt(std::string(COMPANION_KINDS[1].unlockKey), 1);
    Press("On_Zibbit");
    w.Frame();
    GameObject* first = w.game().companion_object.get();
    ASSERT_NE(first, nullptr);
    // Wandered off: the press brings the new kind to the pointed block.
    first->transform().SetPosition({40, 50.5f, 40});
    Press("On_Flarnet");
    w.Frame();
    EXPECT_EQ(w.Count("Zibbit"), 0u) << "back in the bag";
    GameObject* second = w.game().companion_object.get();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->CompareTag("Flarnet"));
    EXPECT_NEAR(second->transform().position().x, 0, 0.5f) << "at the pointed block";
    EXPECT_NEAR(second->transform().position().y, 50.5f, 0.05f);

    // Nothing pointed: no new one, and the one out stays.
    camera->transform().localRotation = EulerDegrees(-90, 0, 0);
    Press("On_Zibbit");
    w.Frame();
    EXPECT_EQ(w.game().companion_object.get(), second);
    EXPECT_EQ(w.Count("Flarnet"), 1u);
    EXPECT_EQ(w.Count("Zibbit"), 0u);
}

TEST_F(BagScreen, ACompanionPlacedByAClickStartsBeforeItsFirstUpdate) {
    // The click is handled inside the frame's update pass; the new companion
    // must not run its per-frame step with the last companion's hit points.
    Open();
    LoadState::In(w.engine.scene()).ended = true;  // the bag's buttons are on screen
    Press("OnBag");
    w.game().energy_left = 5;
    w.game().companion_hp = 0;
    w.engine.inputSource = [](Input& input, int64_t frame) {
        if (frame == 5) input.Click("ButtonZibbit");
    };
    w.Frame(10);
    ASSERT_TRUE(w.game().companion_object);
    EXPECT_EQ(w.game().companion_hp, 100);
    EXPECT_EQ(w.game().energy_left, 5);
    EXPECT_TRUE(w.game().Alive(CreatureWorld::Kind("Zibbit")));
}

TEST_F(BagScreen, NothingPointedOrAnOfferInFrontPlacesNothing) {
    Open();
    camera->transform().localRotation = EulerDegrees(-90, 0, 0);  // the sky
    Press("On_Zibbit");
    w.Frame();
    EXPECT_FALSE(w.game().companion_object);
    camera->transform().localRotation = EulerDegrees(90, 0, 0);
    Press("OnBag");
    w.Frame(10);
    ASSERT_TRUE(Shown(bag->buttons_watch[4]));
    // A click on the covered picture lands on both buttons.
    bag->button_base[4]->GetComponent<UiButton>()->Press();
    w.Frame();
    EXPECT_FALSE(w.game().companion_object) << "a locked Mirri cannot be fielded";
}

// The fixture outside a TEST_F, so that one test can make several.
struct FreshBag : BagScreen {
    void TestBody() override {}
};

TEST(BagRefusal, ALockedOrDeadKindIsRefusedOnEveryFrameAfterTheListOpens) {
    // The offer that covers a refused kind's button shows only later; a click
    // on the button itself in any of the first frames still fields nothing.
    struct Case {
        const char* kind;
        bool dead;  // else locked
    };
    for (const Case c : {Case{"Flarnet", false}, Case{"Wobbet", false}, Case{"Zibbit", true}}) {
        for (int frame = 0; frame < 10; ++frame) {
            FreshBag t;
            t.Open();
            LoadState::In(t.w.engine.scene()).ended = true;
            if (c.dead) t.w.game().Alive(CreatureWorld::Kind(c.kind)) = false;
            t.Press("OnBag");
            t.w.Frame(frame);
            t.Press(std::string("On_") + c.kind);
            t.w.Frame();
            EXPECT_FALSE(t.w.game().companion_object) << c.kind << " at frame " << frame;
            EXPECT_EQ(t.w.Count(c.kind), 0u) << c.kind << " at frame " << frame;
        }
    }
}

TEST_F(BagScreen, ClosingTheBagOrAnOfferGivesThePointerBackToTheGame) {
    Open();
    Input& input = w.engine.input;
    struct Case {
        const char* open;
        const char* close;
    };
    for (const Case c :
         {Case{"OnBag", "OnClose_Bag"}, Case{"energy_rewardedq", "energy_rewarded_clse"},
          Case{"veexballs_rewarded", "vexballs_close_rewarded"}}) {
        input.cursorVisible = true;  // Tab freed it to reach the bag
        input.cursorLocked = false;
        Press(c.open);
        w.Frame();
        EXPECT_FALSE(input.cursorLocked) << c.open;
        Press(c.close);
        EXPECT_TRUE(input.cursorLocked) << c.close;
        EXPECT_FALSE(input.cursorVisible) << c.close;
    }
    // An offer closed over the open list leaves the pointer free for the list.
    input.cursorVisible = true;
    input.cursorLocked = false;
    Press("OnBag");
    Press("energy_rewardedq");
    Press("energy_rewarded_clse");
    EXPECT_FALSE(input.cursorLocked);
    // Nor does closing take the pointer from the pause panel.
    w.engine.time.timeScale = 0.0001;
    Press("OnClose_Bag");
    EXPECT_FALSE(input.cursorLocked);
    w.engine.time.timeScale = 1;
}

TEST_F(BagScreen, WatchingAVideoUnlocksALockedKindAndRevivesADeadOne) {
    Open();
    w.game().Alive(CreatureWorld::Kind("Flarnet")) = false;
    Press("On_watch_Ads_Flarnet");
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(keys.GetInt("Flarn_unlock"), 1);
    EXPECT_FALSE(w.game().Alive(CreatureWorld::Kind("Flarnet"))) << "unlocking does not revive";
    Press("OnBag");
    w.Frame();
    EXPECT_TRUE(Shown(bag->buttons_watch[1])) << "the revive offer";
    Press("On_watch_Ads_Flarnet");
    EXPECT_TRUE(w.game().Alive(CreatureWorld::Kind("Flarnet")));
    w.Frame();
    EXPECT_FALSE(Shown(bag->buttons_watch[1]));

    w.game().Alive(CreatureWorld::Kind("Zibbit")) = false;
    w.Frame();
    EXPECT_TRUE(Shown(bag->buttons_watch[0]));
    Press("On_watch_Ads_Zibbit");
    EXPECT_TRUE(w.game().Alive(CreatureWorld::Kind("Zibbit")));
    EXPECT_EQ(videos, 3);
}

TEST_F(BagScreen, PanelsShowEnergyIconsAndHighlightLowCounts) {
    Open();
    w.game().energy_left = 3;
    w.game().balls_count = 2;
    ThroughFrameDivisibleBy(20);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(bag->energyPips[size_t(i)]), i < 3) << i;
    EXPECT_EQ(Text(bag->text_balls), "2");
    EXPECT_EQ(bag->im_panel_balls->color, glm::vec4(0.117f, 1, 0, 1));
    EXPECT_EQ(bag->im_panel_energy->color.w, 0.0f);
    ThroughFrameDivisibleBy(60);
    EXPECT_EQ(bag->anim_button_balls->GetInteger("Button"), 1);
    EXPECT_EQ(bag->anim_button_energy->GetInteger("Button"), 0);

    w.game().balls_count = 3;
    w.game().energy_left = 1;
    ThroughFrameDivisibleBy(20);
    EXPECT_EQ(bag->im_panel_balls->color.w, 0.0f);
    EXPECT_EQ(bag->im_panel_energy->color.w, 1.0f);
}

TEST_F(BagScreen, OffersRefillEnergyAndAddFiveBalls) {
    Open();
    w.game().energy_left = 1;
    Press("energy_rewardedq");
    EXPECT_TRUE(Shown(bag->energy_rewarded));
    Press("On_energy_button");
    EXPECT_EQ(w.game().energy_left, 5);
    EXPECT_FALSE(Shown(bag->energy_rewarded));
    w.game().balls_count = 1;
    Press("veexballs_rewarded");
    Press("OnBallsGet");
    EXPECT_EQ(w.game().balls_count, 6);
    EXPECT_EQ(keys.GetInt("Balls"), 6);
    EXPECT_FALSE(Shown(bag->vexballs_rewarded));
    EXPECT_EQ(videos, 2);
}

}  // namespace

namespace {

// The energy offer is there only while a refill would give something.
TEST_F(BagScreen, TheEnergyOfferShowsOnlyWhileEnergyIsShort) {
    Open();
    struct Case {
        int energy;
        bool offered;
    } cases[] = {{BattleRay::MAX_ENERGY, false}, {BattleRay::MAX_ENERGY - 1, true}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy);
        w.game().energy_left = c.energy;
        ThroughFrameDivisibleBy(20);
        EXPECT_EQ(Shown(bag->energyPlus), c.offered) << "the + beside the energy";
        Press("energy_rewardedq");
        EXPECT_EQ(Shown(bag->energy_rewarded), c.offered);
        Press("energy_rewarded_clse");
    }
}

}  // namespace

namespace {

// A locked kind's offer says how else it unlocks; once unlocked, the same
// button is the revive offer.
TEST_F(BagScreen, ALockedKindSaysWhichKindUnlocksIt) {
    Open();
    Press("OnBag");
    ThroughFrameDivisibleBy(10);
    auto label = [&](int i) {
        return bag->buttons_watch[size_t(i)]->GetComponent<UiButton>()->label;
    };
    EXPECT_EQ(label(1), "Flarnet: watch a video\nor Zibbit to level 3");
    EXPECT_EQ(label(6), "Wobbet: watch a video\nor Gobbun to level 3");
    keys.SetInt("Zibbit_lvl", 3);  // the chain unlocks Flarnet
    w.game().alive[1] = false;
    ThroughFrameDivisibleBy(10);
    EXPECT_EQ(label(1), "Flarnet: watch video") << "now the revive offer";
    EXPECT_TRUE(Shown(bag->buttons_watch[1]));
    w.game().alive[1] = true;
}

}  // namespace
