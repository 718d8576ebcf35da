/*
 * Drives a player with scripted input through a small world and counts, by name, how often each
 * sound was played. Player builds the world and passes each frame's input through its hold
 * callback; a test sets hold or calls Once, steps the world and reads Played. One test checks that
 * an action raises its sound's count from zero, the other that standing still, or placing with no
 * block chosen, leaves the counts at zero.
 */
#include <functional>
#include <string_view>

#include <gtest/gtest.h>

#include "CharacterWorld.h"
#include "character/BlockCursor.h"
#include "character/Builder.h"
#include "character/CharacterInputController.h"
#include "character/PlayerSounds.h"
#include "engine/Camera.h"

namespace {

// A walking, swimming, building player on a stone floor (top at 4.5) with
// a pool of water two deep east of x = 6.
struct Player {
    CharacterWorld w{[](GameObject& o) {
        o.AddComponent<CharacterMotor>();
        o.AddComponent<CharacterMotorSwimming>().SetEnabled(false);
        o.AddComponent<CharacterInputController>();
        GameObject& cam = o.scene().CreateObject("cam", &o);
        cam.transform().localPosition = {0, 1.5f, 0};
        cam.AddComponent<Camera>();
        o.AddComponent<Builder>().cursorTemplate = BlockCursorTemplate();
        o.AddComponent<PlayerSounds>();
    }};
    Builder& builder = *w.player->GetComponent<Builder>();
    // Called after the resets in inputSource, so it sets only what it wants pressed; while it is
    // empty nothing is pressed.
    std::function<void(Input&)> hold;  // input every frame

    Player() {
        w.Floor(3, -8, 16, -8, 8);
        w.Floor(4, -8, 5, -8, 8);
        for (int x = 6; x <= 16; ++x)
            for (int z = -8; z <= 8; ++z) w.Put(w.water, x, 4, z);
        w.SetFeet({0, 4.5f, 0});
        // The lambda captures this, so the Player has to stay where it was built. Releasing
        // everything before hold runs ends a press as soon as hold is cleared.
        w.engine.inputSource = [this](Input& in, int64_t) {
            in.SetMouseButton(0, false);
            in.SetMouseButton(1, false);
            in.SetButton("Jump", false);
            in.SetAxis("Vertical", 0);
            if (hold) hold(in);
        };
        w.Step(10);  // settled on the floor
    }
    int Played(std::string_view name) const { return w.engine.audio.PlayedCount(name); }
    // One step with the input and one with it released, so the world sees a single press.
    void Once(std::function<void(Input&)> input) {
        hold = std::move(input);
        w.Step();
        hold = nullptr;
        w.Step();
    }
};

TEST(PlayerSounds, EachActionIsHeard) {
    struct Case {
        std::string_view sound;
        std::function<void(Player&)> act;
    };
    const Case cases[] = {
        {Sound::Dig,
         [](Player& p) {
             p.builder.cameraTrans->transform().LookAt({0, 0, 0});
             p.Once([](Input& in) { in.SetMouseButton(0, true); });
         }},
        {Sound::Place,
         [](Player& p) {
             p.builder.SetSelectedBlock(p.w.stone);
             p.builder.cameraTrans->transform().LookAt({0, 4.5f, 2.5f});
             p.Once([](Input& in) { in.SetMouseButton(1, true); });
         }},
        {Sound::Jump, [](Player& p) { p.Once([](Input& in) { in.SetButton("Jump", true); }); }},
        {Sound::Footstep,
         [](Player& p) {
             p.hold = [](Input& in) { in.SetAxis("Vertical", 1); };
             p.w.Step(100);  // two seconds forward
         }},
        {Sound::Splash,
         [](Player& p) {
             p.w.SetFeet({10, 8, 0});  // above the pool
             p.w.Step(100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sound));
        // A new world for each case, so no sound of an earlier action is counted.
        Player p;
        EXPECT_EQ(p.Played(c.sound), 0) << "not before the action";
        c.act(p);
        // At least one, since two seconds of walking may give several footsteps.
        EXPECT_GE(p.Played(c.sound), 1);
    }
}

TEST(PlayerSounds, StandingStillOrPlacingNothingIsSilent) {
    Player p;
    p.w.Step(200);
    EXPECT_EQ(p.Played(Sound::Footstep), 0);
    EXPECT_EQ(p.Played(Sound::Jump), 0);
    EXPECT_EQ(p.Played(Sound::Splash), 0);
    p.builder.cameraTrans->transform().LookAt({0, 4.5f, 2.5f});
    p.builder.SetSelectedBlock(nullptr);
    p.Once([](Input& in) { in.SetMouseButton(1, true); });  // no block chosen
    EXPECT_EQ(p.Played(Sound::Place), 0);
}

}  // namespace
