/*
 * Runs a table of cases, each pairing a sound's name with a lambda that should cause it, and reads
 * the audio engine's play counter for that name before and after. A new rig is built for every
 * case, so the count has to start at 0 and an earlier case cannot supply the sound. The lambda
 * gets that rig by reference and drives its world through key presses, spawned objects or fields
 * set directly, stepping frames where the game needs time to react. A count of 1 or more passes,
 * so a sound that repeats does not fail its case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "BattlePlayer.h"
#include "creatures/BallThrower.h"
#include "scenes/CreatureScreens.h"

namespace {

// The battle player; each case does one thing of the creature game and
// must be heard doing it.
struct CreatureSounds : BattlePlayer {
    int Played(std::string_view name) const { return w.engine.audio.PlayedCount(name); }
};

TEST(CreatureSounds, EachActionIsHeard) {
    struct Case {
        std::string_view sound;
        std::function<void(CreatureSounds&)> act;
    };
    const Case cases[] = {
        {Sound::BattleRay,
         [](CreatureSounds& t) {
             t.w.StandInCompanion("Zibbit", {3, 60, 0}, 1);
             t.w.Wild("Nibbor", {0, 61, 150});
             t.Press("AttackRay");
         }},
        {Sound::BallThrow, [](CreatureSounds& t) { t.Press("Kaptoball"); }},
        {Sound::BallPickup,
         [](CreatureSounds& t) {
             t.w.engine.scene().Instantiate({"Pickup",
                                             [](GameObject& o) {
                                                 o.AddComponent<Collider>().isTrigger = true;
                                                 o.AddComponent<Balls>();
                                             }},
                                            {0, 61.5f, 0.5f}, glm::quat(1, 0, 0, 0));
             t.w.Frame(3);
         }},
        {Sound::Hit,
         [](CreatureSounds& t) {
             AnimalAI& target = t.w.Wild("Shadrel", {0, 60, 20}, 1);
             CompanionAI& c =
                 t.w.Companion(CreatureWorld::BareCompanion("Zibbit"), {0.5f, 60, 20.5f});
             // With 100000 health on both sides, a strike should not end the fight before the 1.2
             // seconds are over.
             t.w.game().companion_hp = 100000;
             target.HP = 100000;
             c.SetEnemy(&target.gameObject());
             t.w.Seconds(1.2);  // the wind-up, then the first strike
         }},
        {Sound::Defeated,
         [](CreatureSounds& t) {
             AnimalAI& target = t.w.Wild("Shadrel", {0, 60, 20}, 1);
             // Health is written straight to 0, so no fight is needed; the next frame has to
             // notice the defeat.
             target.HP = 0;
             t.w.Frame();
         }},
        {Sound::LevelUp,
         [](CreatureSounds& t) {
             t.w.Companion(CreatureWorld::BareCompanion("Zibbit"), {3, 60, 4});
             t.w.game().nearPlayer = true;
             t.w.game().companion_experience = 100;
             t.w.Frame();
         }},
        {Sound::Evolution,
         [](CreatureSounds& t) {
             // The level is stored before the companion is made, so it is already 2 when the
             // companion first looks.
             t.w.engine.keys.SetInt("Leafro_lvl", 2);
             Template next = CreatureWorld::BareCompanion("Leafro", "Leafro Evolved");
             t.w.Companion(CreatureWorld::BareCompanion("Leafro", "", next), {3, 60, 4});
             t.w.game().nearPlayer = true;
             t.w.game().companion_experience = 100;
             t.w.Seconds(1.2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sound));
        CreatureSounds rig;  // a fresh world and game session each
        EXPECT_EQ(rig.Played(c.sound), 0) << "not before the action";
        c.act(rig);
        EXPECT_GE(rig.Played(c.sound), 1);
        EXPECT_FALSE(rig.w.engine.audio.hasSink()) << "headless: counted, never heard";
    }
}

}  // namespace
