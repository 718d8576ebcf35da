#pragma once
#include <array>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

class Map;
class Random;

// Fills the world with wild creatures and ball pickups once it has loaded,
// and replaces each wild creature that leaves play with one of its kind.
// Sits on the object tagged "Respawn".
class SpigSpawn : public Component {
public:
    static constexpr float CREATURE_HALF_WIDTH = 80;
    static constexpr float BALLS_HALF_WIDTH = 70;
    static constexpr int MIN_TOP = 51;  // lower columns are sea or beach
    static constexpr double START_WAIT = 20;

    Map* map = nullptr;
    std::array<Template, 14> vexlings;  // scene data; slot numbers fixed per kind
    glm::vec3 rand_vc{0.0f};
    Template balls;

    void Start() override;
    Routine Animal_spawn();
    void Balls_Spawn();
    void Vexling_Respawn(std::string_view tag);

    // One drawn point: the spawn position, or none when the column is too low.
    std::optional<glm::vec3> DrawPoint(float halfWidth);
    // Draws until a point is accepted.
    glm::vec3 AcceptedPoint(float halfWidth);

    // Level ranges (inclusive) for a new wild creature; none keeps the
    // template's level. `zibbitLevel` is the saved "Zibbit_lvl".
    struct LevelRange {
        int min, max;
    };
    static std::optional<LevelRange> FirstSpawnLevels(bool companionOut, int level,
                                                      int zibbitLevel);
    static std::optional<LevelRange> RespawnLevels(bool companionOut, int level);

    int spawnedCount() const { return spawned_; }

private:
    GameObject& SpawnCreature(const Template& tpl, const glm::vec3& at,
                              std::optional<LevelRange> levels);
    int spawned_ = 0;
};
