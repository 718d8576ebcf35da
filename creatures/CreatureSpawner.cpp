#include "creatures/CreatureSpawner.h"

#include <utility>

#include "creatures/AnimalAI.h"
#include "creatures/CreatureMath.h"
#include "creatures/GameState.h"
#include "engine/Engine.h"
#include "services/SavedGameKey.h"
#include "world/Map.h"

void CreatureSpawner::Start() {
    map = scene().FindObjectOfType<Map>();
    StartCoroutine(SpawnAll());
}

Routine CreatureSpawner::SpawnAll() {
    co_await WaitForSeconds{START_WAIT};
    co_await WaitUntil{[] { return WorldGeneratorShared::load_end; }};
    SpawnBalls();
    const bool out = bool(BattleRayShared::companion_object);
    const auto levels = FirstSpawnLevels(out, CompanionAIShared::level,
                                         ReadSavedKey(engine().keys, COMPANION_KINDS[0].levelKey));
    for (size_t i = 0; i < vexlings.size(); ++i) {
        Pending p{Pending::Slot, int(i), {}, levels};
        if (!TrySpawn(p)) pending_.push_back(std::move(p));
    }
}

void CreatureSpawner::SpawnBalls() {
    for (int i = 0; i < 3; ++i) {
        Pending p{Pending::Ball, 0, {}, {}};
        if (!TrySpawn(p)) pending_.push_back(std::move(p));
    }
}

void CreatureSpawner::RespawnKind(std::string_view tag) {
    if (!FindWildKind(tag)) {
        DrawPoint(CREATURE_HALF_WIDTH);  // the draw happens whatever the tag
        return;
    }
    Pending p{Pending::Respawn, 0, std::string(tag), {}};
    if (!TrySpawn(p)) pending_.push_back(std::move(p));
}

void CreatureSpawner::Update() {
    if (pending_.empty()) return;
    std::vector<Pending> waiting;
    for (Pending& p : std::exchange(pending_, {}))
        if (!TrySpawn(p)) waiting.push_back(std::move(p));
    for (Pending& p : pending_) waiting.push_back(std::move(p));  // added meanwhile
    pending_ = std::move(waiting);
}

bool CreatureSpawner::TrySpawn(const Pending& p) {
    const float h = p.kind == Pending::Ball ? BALLS_HALF_WIDTH : CREATURE_HALF_WIDTH;
    const std::optional<glm::vec3> at = AcceptedPoint(h);
    if (!at) return false;
    switch (p.kind) {
        case Pending::Ball:
            if (balls.build) scene().Instantiate(balls, *at, glm::quat(1, 0, 0, 0));
            break;
        case Pending::Slot:
            if (vexlings[size_t(p.slot)].build)
                SpawnCreature(vexlings[size_t(p.slot)], *at, p.levels);
            break;
        case Pending::Respawn: {
            const WildKind* kind = FindWildKind(p.tag);
            int slot = kind->slot;
            if (kind->otherSlot >= 0 && engine().random.Range(0, 2) == 1) slot = kind->otherSlot;
            const Template& tpl = vexlings[size_t(slot)];
            if (tpl.build)
                SpawnCreature(tpl, *at,
                              RespawnLevels(bool(BattleRayShared::companion_object),
                                            CompanionAIShared::level));
            break;
        }
    }
    return true;
}

std::optional<glm::vec3> CreatureSpawner::DrawPoint(float h) {
    Random& random = engine().random;
    float x = centre.x + random.Range(-h, h);
    float z = centre.y + random.Range(-h, h);
    lastDrawnPoint = glm::vec3(x, DRAW_HEIGHT, z);
    if (!map) return std::nullopt;
    int top = map->GetMaxY(creature::Trunc(x), creature::Trunc(z));
    if (top < MIN_TOP) return std::nullopt;
    return glm::vec3(x, float(top) + 0.5f, z);
}

std::optional<glm::vec3> CreatureSpawner::AcceptedPoint(float h) {
    for (int i = 0; i < DRAWS_PER_FRAME; ++i)
        if (auto p = DrawPoint(h)) return p;
    return std::nullopt;
}

void CreatureSpawner::SpawnCreature(const Template& tpl, const glm::vec3& at,
                                    std::optional<LevelRange> levels) {
    GameObject& o = scene().Instantiate(tpl, at, glm::quat(1, 0, 0, 0));
    if (auto* ai = o.GetComponent<AnimalAI>(); ai && levels)
        ai->random_lvl = engine().random.Range(levels->min, levels->max + 1);
    ++spawned_;
}

std::optional<CreatureSpawner::LevelRange> CreatureSpawner::FirstSpawnLevels(bool out, int level,
                                                                             int zibbitLevel) {
    if (!out) return LevelRange{1, zibbitLevel + 1};
    if (level <= 7) return LevelRange{1, level + 3};
    return RespawnLevels(out, level);
}

std::optional<CreatureSpawner::LevelRange> CreatureSpawner::RespawnLevels(bool out, int level) {
    if (!out) return LevelRange{1, 5};
    if (level <= 7) return LevelRange{1, level + 2};
    if (level <= 14) return LevelRange{7, 14};
    if (level >= 15 && level <= 24) return LevelRange{15, 24};
    if (level >= 25 && level <= 34) return LevelRange{25, 34};
    if (level >= 45 && level <= 50) return LevelRange{45, 50};
    return std::nullopt;
}
