/*
 * Exercises the creature spawner on hand-built ground: where points may fall, when the first
 * spawning happens, which levels and slots are used, and what happens when no column is high
 * enough. A column needs its top block at 51 or higher, so Tops(50) rejects points and Tops(60)
 * accepts them. The first spawning needs both 20 seconds of game time and
 * WorldGeneratorShared::load_end, while RespawnKind does not wait for either. A spawn that finds
 * no point is kept as pending and tried again in later frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "CreatureWorld.h"

namespace {

// The spawner's slots hold bare creatures named by slot, so a test can
// tell which slot a copy came from.
struct Spawning : testing::Test {
    CreatureWorld w;
    Spawning() {
        for (size_t i = 0; i < w.spawner->vexlings.size(); ++i) {
            std::string tag = "Aero";
            // A kind owns slot and slot + 1, and also otherSlot and otherSlot + 1 when otherSlot
            // is not negative. Brawlo, with slots 4 and 6, therefore fills 4 to 7.
            for (const WildKind& k : WILD_KINDS)
                if (int(i) == k.slot || int(i) == k.slot + 1 ||
                    (k.otherSlot >= 0 && (int(i) == k.otherSlot || int(i) == k.otherSlot + 1)))
                    tag = std::string(k.tag);
            w.spawner->vexlings[i] = CreatureWorld::BareWild(tag, "slot" + std::to_string(i));
        }
        w.spawner->balls = {"Pickup", [](GameObject& o) { o.SetTag("Pickup"); }};
    }
    std::map<std::string, int> ByName() {
        std::map<std::string, int> names;
        // Leaves out objects already marked for destruction and those without an AnimalAI, such as
        // the ball pickups.
        for (auto& o : w.engine.scene().objects())
            if (!o->destroyPending() && o->GetComponent<AnimalAI>()) ++names[o->name()];
        return names;
    }
};

TEST_F(Spawning, PointsLieInTheSquareOnColumnsOfHeight51OrMore) {
    // Columns with x >= 0 top out at 51, the others at 50 (rejected).
    w.Tops(50);
    for (int x = 0; x <= 81; ++x)
        for (int z = -81; z <= 81; ++z) w.map->SetBlock(w.stone, x, 51, z);
    int accepted = 0;
    for (int i = 0; i < 400; ++i) {
        auto p = w.spawner->DrawPoint(CreatureSpawner::CREATURE_HALF_WIDTH);
        EXPECT_LE(std::abs(w.spawner->lastDrawnPoint.x), 80.0f);
        EXPECT_LE(std::abs(w.spawner->lastDrawnPoint.z), 80.0f);
        EXPECT_EQ(w.spawner->lastDrawnPoint.y, 100.0f);
        if (!p) {
            EXPECT_LE(int(w.spawner->lastDrawnPoint.x), -1) << "only the low half is rejected";
            continue;
        }
        // Truncation sends an x between -1 and 0 to column 0, so 81 of the 160 blocks are
        // accepted. With even draws that is about 202 of 400, well inside the limits below.
        ++accepted;
        EXPECT_GT(p->x, -1.0f) << "truncated toward zero onto a column of 51";
        EXPECT_EQ(p->y, 51.5f);
        EXPECT_EQ(p->x, w.spawner->lastDrawnPoint.x) << "unrounded";
    }
    EXPECT_GT(accepted, 150);
    EXPECT_LT(accepted, 250);
    for (int i = 0; i < 200; ++i) {
        // value() throws when no point was found, which fails the test.
        glm::vec3 p = w.spawner->AcceptedPoint(CreatureSpawner::BALLS_HALF_WIDTH).value();
        EXPECT_LE(std::abs(p.x), 70.0f);
        EXPECT_LE(std::abs(p.z), 70.0f);
        EXPECT_EQ(p.y, 51.5f);
    }
}

TEST_F(Spawning, FirstSpawningWaitsTwentySecondsAndForTheLoadingToEnd) {
    w.Tops(60);
    w.Seconds(30);
    EXPECT_EQ(ByName().size(), 0u) << "loading has not ended";
    WorldGeneratorShared::load_end = true;
    w.Frame(2);
    auto names = ByName();
    // Five kinds with two slots and Brawlo with four make 14.
    EXPECT_EQ(names.size(), 14u);
    for (auto& [name, n] : names) EXPECT_EQ(n, 1) << name << ": every slot once";
    EXPECT_EQ(w.Count("Pickup"), 3u);
    EXPECT_EQ(w.Count("Brawlo"), 4u);
    EXPECT_EQ(w.Count("Nibbor"), 2u);
    w.Seconds(30);
    EXPECT_EQ(ByName().size(), 14u) << "the first spawning happens once";
}

TEST_F(Spawning, LoadedEarlySpawnsAtTwentySeconds) {
    w.Tops(60);
    WorldGeneratorShared::load_end = true;
    // The world's constructor has already run one frame, so this reaches 19.92 s, and the ten
    // frames of the next wait end at 20.12 s.
    w.Seconds(19.9);
    EXPECT_EQ(ByName().size(), 0u);
    w.Seconds(0.2);
    EXPECT_EQ(ByName().size(), 14u);
}

TEST_F(Spawning, FirstSpawningLevelsFollowZibbitsLevelWithoutACompanion) {
    w.Tops(60);
    w.engine.keys.SetInt("Zibbit_lvl", 1);
    WorldGeneratorShared::load_end = true;
    w.Seconds(20.1);
    std::map<int, int> levels;
    for (AnimalAI* ai : w.engine.scene().FindObjectsOfType<AnimalAI>()) ++levels[ai->random_lvl];
    // With no companion out the range runs from 1 to Zibbit's level plus one, so a stored level of
    // 1 gives 1 or 2.
    for (auto& [level, n] : levels) EXPECT_TRUE(level == 1 || level == 2) << level;
}

TEST(SpawnLevels, RangesFollowTheCompanionsLevel) {
    using R = std::optional<CreatureSpawner::LevelRange>;
    struct Case {
        bool out;
        int level;
        R first, respawn;
    };
    const Case cases[] = {
        {false, 40, R{{1, 4}}, R{{1, 5}}},  // Zibbit at 3, the companion's level ignored
        {true, 1, R{{1, 4}}, R{{1, 3}}},
        {true, 7, R{{1, 10}}, R{{1, 9}}},
        {true, 8, R{{7, 14}}, R{{7, 14}}},
        {true, 14, R{{7, 14}}, R{{7, 14}}},
        {true, 15, R{{15, 24}}, R{{15, 24}}},
        {true, 34, R{{25, 34}}, R{{25, 34}}},
        {true, 35, R{}, R{}},  // the gap: the template's level stands
        {true, 44, R{}, R{}},
        {true, 45, R{{45, 50}}, R{{45, 50}}},
        {true, 50, R{{45, 50}}, R{{45, 50}}},
        {true, 51, R{}, R{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("companion out " + std::to_string(c.out) + " level " +
                     std::to_string(c.level));
        // The 3 is Zibbit's level, which counts only in the row with no companion out. With one
        // out at level 1 or 7, the first spawning goes up to level + 3 and a respawn up to level +
        // 2: level 7 gives 10 and 9.
        auto first = CreatureSpawner::FirstSpawnLevels(c.out, c.level, 3);
        auto respawn = CreatureSpawner::RespawnLevels(c.out, c.level);
        ASSERT_EQ(first.has_value(), c.first.has_value());
        ASSERT_EQ(respawn.has_value(), c.respawn.has_value());
        if (first) {
            EXPECT_EQ(first->min, c.first->min);
            EXPECT_EQ(first->max, c.first->max);
        }
        if (respawn) {
            EXPECT_EQ(respawn->min, c.respawn->min);
            EXPECT_EQ(respawn->max, c.respawn->max);
        }
    }
}

TEST_F(Spawning, RespawnKeepsTheKindAndSpawnsNothingForOtherTags) {
    w.Tops(60);
    for (const WildKind& kind : WILD_KINDS) {
        size_t before = w.Count(kind.tag);
        w.spawner->RespawnKind(kind.tag);
        EXPECT_EQ(w.Count(kind.tag), before + 1) << kind.tag;
    }
    const size_t all = ByName().size();
    for (const char* tag : {"Zibbit", "", "Player", "brawlo"}) w.spawner->RespawnKind(tag);
    EXPECT_EQ(ByName().size(), all);
}

TEST_F(Spawning, RespawnRedrawsRejectedPointsForTheSameKind) {
    // Only the columns with x >= 40 are high enough: most draws are rejected.
    for (int x = 40; x <= 81; ++x)
        for (int z = -81; z <= 81; ++z) w.map->SetBlock(w.stone, x, 55, z);
    // About a quarter of the range from -80 to 80 is accepted, so 20 creatures take many redraws.
    for (int i = 0; i < 20; ++i) w.spawner->RespawnKind("Nibbor");
    w.Frame();
    EXPECT_EQ(w.Count("Nibbor"), 20u);
    for (AnimalAI* ai : w.engine.scene().FindObjectsOfType<AnimalAI>()) {
        EXPECT_GE(ai->transform().position().x, 40.0f);
        EXPECT_EQ(ai->transform().position().y, 55.5f);
        EXPECT_GE(ai->random_lvl, 1) << "no companion: 1 to 5";
        EXPECT_LE(ai->random_lvl, 5);
    }
}

TEST_F(Spawning, WithoutHighColumnsSpawnsWaitInsteadOfStallingTheFrame) {
    w.Tops(50);
    w.Frame();
    WorldGeneratorShared::load_end = true;
    w.Seconds(21);
    w.spawner->RespawnKind("Aero");
    EXPECT_EQ(ByName().size(), 0u);
    // Fourteen creatures, three ball pickups and the one Aero respawn are all counted as waiting.
    EXPECT_EQ(w.spawner->pendingCount(), 14u + 3u + 1u);
    w.Floor(52, 0, 19, 0, 19);  // a small high island in the square
    w.Seconds(1);
    EXPECT_EQ(w.spawner->pendingCount(), 0u);
    EXPECT_EQ(w.engine.scene().FindObjectsOfType<AnimalAI>().size(), 15u);
    // Two from the first spawning and the one asked for above.
    EXPECT_EQ(w.Count("Aero"), 3u);
    EXPECT_EQ(w.Count("Pickup"), 3u);
    for (AnimalAI* ai : w.engine.scene().FindObjectsOfType<AnimalAI>()) {
        EXPECT_GE(ai->transform().position().x, 0.0f);
        EXPECT_LT(ai->transform().position().x, 20.0f);
        EXPECT_EQ(ai->transform().position().y, 52.5f);
    }
}

TEST_F(Spawning, BrawloRespawnsUseBothSlotsAboutEqually) {
    w.Tops(60);
    for (int i = 0; i < 400; ++i) w.spawner->RespawnKind("Brawlo");
    auto names = ByName();
    // Indexing the map adds an absent name as 0, so the sums work even for slots that were not
    // used.
    EXPECT_EQ(names["slot4"] + names["slot6"], 400);
    EXPECT_GT(names["slot4"], 150);
    EXPECT_GT(names["slot6"], 150);
    EXPECT_EQ(names["slot5"] + names["slot7"], 0) << "odd slots are only used at first";
}

}  // namespace
