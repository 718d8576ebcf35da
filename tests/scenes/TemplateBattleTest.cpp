/*
 * Spawns the game's creature and companion templates into a CreatureWorld and steps it frame by
 * frame. One test checks tags, parts and the height they come to rest at; the other two set a
 * companion on a wild creature, run until the creature is gone or a frame limit is reached, and
 * read the outcome from the shared game state. Objects come from Spawn, which runs one frame
 * before handing them over.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "character/CharacterMotor.h"
#include "creatures/CreatureWorld.h"
#include "scenes/CreatureTemplates.h"

namespace {

// The game's own templates (motors, colliders, trigger areas, bars) on a
// stone plateau whose top is at 55.5.
struct Templates : testing::Test {
    CreatureWorld w;
    Templates() {
        w.Floor(55, -30, 30, -30, 30);
        w.spawner->vexlings = WildSlotTemplates();
        w.player->transform().SetPosition({0, 55.5f, -20});
    }
    // The scene owns the object, and the plain reference is good only until it is destroyed, which
    // is why the fights below watch a Ref instead.
    GameObject& Spawn(const Template& tpl, glm::vec3 at) {
        GameObject& o = w.engine.scene().Instantiate(tpl, at, glm::quat(1, 0, 0, 0));
        w.Frame();
        return o;
    }
};

TEST_F(Templates, EveryKindStandsOnTheGroundWithItsTagAndParts) {
    for (const WildKind& kind : WILD_KINDS) {
        // Starts 2.5 above the floor's top, so the height check two seconds later proves that it
        // fell and landed rather than stayed where it was put.
        GameObject& o = Spawn(WildCreatureTemplate(kind.tag), {0, 58, 0});
        w.Seconds(2);
        EXPECT_TRUE(o.CompareTag(kind.tag));
        EXPECT_NEAR(o.transform().position().y, 55.5f, 0.05f) << kind.tag << " fell onto the floor";
        auto* ai = o.GetComponent<AnimalAI>();
        ASSERT_NE(ai, nullptr);
        EXPECT_TRUE(ai->bar && ai->barHP && ai->text_lvl && ai->bodyRoot) << kind.tag;
        EXPECT_EQ(bool(ai->aero_spell), kind.flyingSpell) << kind.tag;
        EXPECT_EQ(bool(ai->animatedBody), !kind.flyingSpell) << kind.tag;
        EXPECT_EQ(bool(ai->gasPuffs[0]), kind.tag == "Pukich");
        EXPECT_EQ(bool(ai->waterblueFin), kind.tag == "Waterblue");
        // Cleared away before the next kind appears at the same spot.
        w.engine.scene().Destroy(o);
        w.Frame();
    }
    for (const CompanionKind& kind : COMPANION_KINDS)
        for (int form = 0; form < CompanionFormCount(kind.tag); ++form) {
            SCOPED_TRACE(std::string(kind.tag) + " form " + std::to_string(form));
            GameObject& o = Spawn(CompanionTemplate(kind.tag, form), {0, 56, 0});
            auto* vp = o.GetComponent<CompanionAI>();
            ASSERT_NE(vp, nullptr);
            EXPECT_TRUE(o.CompareTag(kind.tag));
            // The last form has nothing to evolve into: with three forms, 0 and 1 carry an
            // evolution and 2 does not.
            EXPECT_EQ(vp->evolve.has_value(), form + 1 < CompanionFormCount(kind.tag));
            EXPECT_EQ(vp->IsSpellKind(), bool(vp->spellObject));
            EXPECT_EQ(w.game().companion_object.get(), &o);
            w.engine.scene().Destroy(o);
            w.Frame();
        }
}

TEST_F(Templates, ACompanionWalksToItsTargetAndWinsTheFight) {
    w.game().energy_left = 5;
    GameObject& wild = Spawn(WildCreatureTemplate("Nibbor"), {8, 55.5f, 0});
    // Pinned, so the 41 experience expected below belongs to a known level.
    wild.GetComponent<AnimalAI>()->random_lvl = 1;
    GameObject& companion = Spawn(CompanionTemplate("Leafro", 0), {0, 55.5f, 0});
    companion.GetComponent<CompanionAI>()->SetEnemy(&wild);
    const Ref<GameObject> target = wild.ref();
    bool melee = false;
    // The frame limit turns a fight that never ends into a failed check instead of a hang.
    for (int i = 0; i < 3000 && target; ++i) {
        w.Frame();
        // Gathered over the frames, because the flag is about the present moment and the fight is
        // over when it is checked.
        melee |= w.game().nearEnemy;
    }
    EXPECT_TRUE(melee) << "the companion reached the trigger area";
    EXPECT_FALSE(target) << "the wild creature died";
    EXPECT_TRUE(w.game().companion_object) << "the companion survived";
    EXPECT_FLOAT_EQ(w.game().companion_experience, 41.0f);
    EXPECT_EQ(w.game().energy_left, 4);
    EXPECT_FALSE(w.game().companion_fighting);
    EXPECT_LT(w.game().companion_hp, 100) << "it was struck back";
    EXPECT_EQ(w.Count("Nibbor"), 1u) << "replaced by a fresh one";
}

TEST_F(Templates, AFightStartedMidHopIsFoughtStandingToTheEnd) {
    // The wild creature's last wandering frame asked for a jump. Hopping in
    // melee lifts its melee area off the companion, which starts both sides'
    // strikes over: on the companion's head it can go on for ever.
    w.game().energy_left = 5;
    // About 0.58 from the companion on the ground, so close that the fight is on after a single
    // frame.
    GameObject& wild = Spawn(WildCreatureTemplate("Nibbor"), {0.5f, 55.5f, 0.3f});
    AnimalAI& ai = *wild.GetComponent<AnimalAI>();
    ai.random_lvl = 1;
    GameObject& companion = Spawn(CompanionTemplate("Leafro", 0), {0, 55.5f, 0});
    companion.GetComponent<CompanionAI>()->SetEnemy(&wild);
    w.Frame();
    ASSERT_TRUE(ai.fighting);
    // Set once the fight is confirmed, since a frame run before that could already have used the
    // request up.
    wild.GetComponent<CharacterMotor>()->inputJump = true;  // as its wandering left it
    const Ref<GameObject> target = wild.ref();
    constexpr int JUMP_FRAMES = 60;
    float lift = 0;
    for (int i = 0; i < 3000 && target; ++i) {
        // This frame may destroy the wild creature, so the Ref is tested again before `wild`, a
        // plain reference, is read.
        w.Frame();
        // A jump already under way may finish.
        if (!target || !w.game().nearEnemy || i < JUMP_FRAMES) continue;
        const glm::vec3 a = wild.transform().position(), b = companion.transform().position();
        // The greatest height either fighter reaches above the floor's top at 55.5.
        lift = std::max({lift, a.y - 55.5f, b.y - 55.5f});
    }
    EXPECT_FALSE(target) << "the wild creature died";
    EXPECT_EQ(w.game().energy_left, 4);
    EXPECT_LT(lift, 0.05f) << "both stood on the floor while they fought";
}

}  // namespace
