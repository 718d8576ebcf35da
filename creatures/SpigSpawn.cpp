/*
 * Fills the world with balls and creatures around the origin after a delay and once loading is
 * done, and replaces a creature by tag when asked. Each spawn draws points until the map has a
 * high enough column there, then creates the object in the same call, so nothing is queued.
 * Creatures then get a random level from a range that depends on the companion.
 */
#include "creatures/SpigSpawn.h"

#include "creatures/AnimalAI.h"
#include "creatures/CreatureMath.h"
#include "creatures/GameState.h"
#include "platform/Engine.h"
#include "world/Map.h"

void SpigSpawn::Start() {
    map = scene().FindObjectOfType<Map>();
    StartCoroutine(Animal_spawn());
}

Routine SpigSpawn::Animal_spawn() {
    co_await WaitForSeconds{START_WAIT};
    co_await WaitUntil{[] { return WorldGeneratorShared::load_end; }};
    Balls_Spawn();
    // Read after the waits, so the range reflects the companion as it is when spawning begins, and
    // all slots share it.
    const bool out = bool(PlayerAIShared::vexling_player);
    const auto levels = FirstSpawnLevels(out, VexlingPlayerShared::level,
                                         engine().keys.GetInt(kCompanionKinds[0].levelKey));
    for (const Template& tpl : vexlings) {
        // A point is drawn even for an empty template, so the number of random draws does not
        // depend on which slots are filled.
        glm::vec3 at = AcceptedPoint(CREATURE_HALF_WIDTH);
        if (tpl.build) SpawnCreature(tpl, at, levels);
    }
}

void SpigSpawn::Balls_Spawn() {
    for (int i = 0; i < 3; ++i) {
        glm::vec3 at = AcceptedPoint(BALLS_HALF_WIDTH);
        if (balls.build) scene().Instantiate(balls, at, glm::quat(1, 0, 0, 0));
    }
}

void SpigSpawn::Vexling_Respawn(std::string_view tag) {
    const WildKind* kind = FindWildKind(tag);
    if (!kind) {
        DrawPoint(CREATURE_HALF_WIDTH);  // the draw happens whatever the tag
        return;
    }
    glm::vec3 at = AcceptedPoint(CREATURE_HALF_WIDTH);
    // The slot is chosen after the point and before the level, an order that matters if a seeded
    // run is to repeat. Kinds with otherSlot at -1 skip this draw.
    int slot = kind->slot;
    if (kind->otherSlot >= 0 && engine().random.Range(0, 2) == 1) slot = kind->otherSlot;
    const Template& tpl = vexlings[size_t(slot)];
    if (!tpl.build) return;
    SpawnCreature(tpl, at,
                  RespawnLevels(bool(PlayerAIShared::vexling_player), VexlingPlayerShared::level));
}

std::optional<glm::vec3> SpigSpawn::DrawPoint(float h) {
    Random& random = engine().random;
    float x = random.Range(-h, h);
    float z = random.Range(-h, h);
    // Keeps the last point tried, including rejected ones, at a fixed height of 100 instead of the
    // ground height.
    rand_vc = glm::vec3(x, 100.0f, z);
    if (!map) return std::nullopt;
    int top = map->GetMaxY(creature::Trunc(x), creature::Trunc(z));
    if (top < MIN_TOP) return std::nullopt;
    // The half puts the creature above the column's top value: a top of 60 gives a height of 60.5.
    return glm::vec3(x, float(top) + 0.5f, z);
}

glm::vec3 SpigSpawn::AcceptedPoint(float h) {
    // Unbounded as in the game; without a map every draw fails, so give up
    // at the square's centre rather than hang.
    if (!map) return glm::vec3(0.0f, 100.0f, 0.0f);
    for (;;)
        if (auto p = DrawPoint(h)) return *p;
}

GameObject& SpigSpawn::SpawnCreature(const Template& tpl, const glm::vec3& at,
                                     std::optional<LevelRange> levels) {
    GameObject& o = scene().Instantiate(tpl, at, glm::quat(1, 0, 0, 0));
    // Range leaves out its upper bound, so 15 to 24 is drawn as Range(15, 25). Objects without an
    // AnimalAI, or spawns without a range, take no level draw.
    if (auto* ai = o.GetComponent<AnimalAI>(); ai && levels)
        ai->random_lvl = engine().random.Range(levels->min, levels->max + 1);
    ++spawned_;
    return o;
}

std::optional<SpigSpawn::LevelRange> SpigSpawn::FirstSpawnLevels(bool out, int level,
                                                                 int zibbitLevel) {
    // A saved level of 0 gives 1 to 1, so the first creatures are all level 1. With a companion
    // out at level 3 the range is 1 to 6.
    if (!out) return LevelRange{1, zibbitLevel + 1};
    if (level <= 7) return LevelRange{1, level + 3};
    return RespawnLevels(out, level);
}

// Low companions meet creatures up to two levels above them: level 5 gives 1 to 7. From 8 on, the
// bands are fixed, so levels 15 and 24 get the same range. Levels 35 to 44 and above 50 give none.
std::optional<SpigSpawn::LevelRange> SpigSpawn::RespawnLevels(bool out, int level) {
    if (!out) return LevelRange{1, 5};
    if (level <= 7) return LevelRange{1, level + 2};
    if (level <= 14) return LevelRange{7, 14};
    if (level >= 15 && level <= 24) return LevelRange{15, 24};
    if (level >= 25 && level <= 34) return LevelRange{25, 34};
    if (level >= 45 && level <= 50) return LevelRange{45, 50};
    return std::nullopt;
}
