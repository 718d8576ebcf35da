#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

class Map;
class Random;

// Fills the world with wild creatures and ball pickups once it has loaded,
// and replaces each wild creature that leaves play with one of its kind.
// Sits on the object tagged "Respawn".
class CreatureSpawner : public Component {
public:
    static constexpr float CREATURE_HALF_WIDTH = 80;
    static constexpr float BALLS_HALF_WIDTH = 70;
    static constexpr int MIN_TOP = 51;         // lower columns are sea or beach
    static constexpr float DRAW_HEIGHT = 100;  // the height a drawn point is first put at
    static constexpr double START_WAIT = 20;
    // Rejected points are redrawn, at most this many per spawn and frame; a
    // spawn that finds no point waits for the next frame instead of
    // stalling this one (a world without high columns would never end it).
    static constexpr int DRAWS_PER_FRAME = 500;

    Map* map = nullptr;
    std::array<Template, 14> vexlings;  // scene data; slot numbers fixed per kind
    glm::vec3 lastDrawnPoint{0.0f};
    glm::vec2 centre{0.0f};  // x, z the draws are around: where the player starts
    Template balls;

    void Start() override;
    void Update() override;
    Routine SpawnAll();
    void SpawnBalls();
    void RespawnKind(std::string_view tag);

    // One drawn point: the spawn position, or none when the column is too low.
    std::optional<glm::vec3> DrawPoint(float halfWidth);
    // Draws until a point is accepted, at most DRAWS_PER_FRAME times.
    std::optional<glm::vec3> AcceptedPoint(float halfWidth);

    // Level ranges (inclusive) for a new wild creature; none keeps the
    // template's level. `zibbitLevel` is the saved "Zibbit_lvl".
    struct LevelRange {
        int min, max;
    };
    static std::optional<LevelRange> FirstSpawnLevels(bool companionOut, int level,
                                                      int zibbitLevel);
    static std::optional<LevelRange> RespawnLevels(bool companionOut, int level);

    int spawnedCount() const { return spawned_; }
    size_t pendingCount() const { return pending_.size(); }

private:
    // A spawn still looking for its point: a first-spawning slot, a ball,
    // or a respawn of a kind.
    struct Pending {
        enum Kind { Slot, Ball, Respawn } kind;
        int slot = 0;
        std::string tag;
        std::optional<LevelRange> levels;
    };
    bool TrySpawn(const Pending& p);
    void SpawnCreature(const Template& tpl, const glm::vec3& at, std::optional<LevelRange> levels);
    std::vector<Pending> pending_;
    int spawned_ = 0;
};
