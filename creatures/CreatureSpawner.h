#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "creatures/GameSession.h"
#include "engine/CameraMatrices.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

class Horizon;
class Map;
class WorldGenerator;
class Random;

// Fills the world with wild creatures and ball pickups once it has loaded,
// replaces each wild creature that leaves play with one of its kind, and
// keeps both around the player wherever the player goes: it tops them up
// near the player, out of view, and takes away those left far behind.
// Sits on the object tagged "Respawn".
class CreatureSpawner : public Component {
public:
    // This game's companion, fight, energy and balls.
    GameSession& game() const { return game_(*this); }
    static constexpr float CREATURE_HALF_WIDTH = 80;
    static constexpr float BALLS_HALF_WIDTH = 70;
    static constexpr int MIN_TOP = 51;         // lower columns are sea or beach
    static constexpr float DRAW_HEIGHT = 100;  // the height a drawn point is first put at
    static constexpr double START_WAIT = 20;
    // Kept within KEEP_RADIUS of the player, as many as the first spawning
    // gives the start square.
    static constexpr int WILD_AROUND = 14;
    static constexpr float KEEP_RADIUS = 80;
    // At most this many wild creatures: the farthest beyond KEEP_RADIUS go.
    static constexpr int WILD_MOST = 32;
    static constexpr int BALLS_AROUND = 3;
    // Farther than this from the player (or than the ground that stays
    // loaded, if nearer), wild creatures out of a battle and ball pickups
    // are taken away.
    static constexpr float REMOVE_DISTANCE = 160;
    static constexpr double TOP_UP_SECONDS = 1;  // how often the two are counted
    // Top-ups and respawns are drawn from a disc reaching a chunk past the
    // fog; nearer than the fog only behind the player.
    static constexpr float REMOVE_MARGIN = 8;  // top-ups stay this far inside the removal
    // Rejected points are redrawn, at most this many per spawn and frame; a
    // spawn that finds no point waits for the next frame instead of
    // stalling this one (a world without high columns would never end it).
    static constexpr int DRAWS_PER_FRAME = 500;
    // Half the width and the height of the box a spawn place is tested
    // with against the picture: a creature's body with room for the eye
    // moving meanwhile.
    static constexpr float BODY_MARGIN = 2;
    static constexpr float BODY_HEIGHT = 3;

    Map* map = nullptr;
    std::array<Template, 14> vexlings;  // scene data; slot numbers fixed per kind
    glm::vec3 lastDrawnPoint{0.0f};
    glm::vec2 centre{0.0f};  // x, z the draws are around without a player: its start
    Template balls;

    void Start() override;
    void Update() override;
    void OnOriginMoved(const glm::vec3& by) override {
        lastDrawnPoint -= by;
        centre -= glm::vec2(by.x, by.z);
        picture_.reset();
    }
    Routine SpawnAll();
    void SpawnBalls();
    void RespawnKind(std::string_view tag);

    // One drawn point around the player: the spawn position, or none when
    // the column is too low, not built yet or in the player's view.
    std::optional<glm::vec3> DrawPoint(float halfWidth);
    // Draws until a point is accepted, at most DRAWS_PER_FRAME times.
    std::optional<glm::vec3> AcceptedPoint(float halfWidth);

    // The level range (inclusive) of a new wild creature for the level the
    // wild ones follow: every level 1..50 meets levels near its own.
    struct LevelRange {
        int min, max;
    };
    static LevelRange SpawnLevels(int level);
    // The fielded companion's level, or with none out the level of the
    // last kind unlocked along the chain.
    int FollowedLevel() const;

    // Counts the wild creatures and pickups near the player, spawns what is
    // missing and takes away what was left far behind.
    void KeepAroundPlayer();

    int spawnedCount() const { return spawned_; }
    int removedCount() const { return removed_; }
    size_t pendingCount() const { return pending_.size(); }

private:
    // A spawn still looking for its point: a first-spawning slot, a ball,
    // or a respawn of a kind.
    struct Pending {
        enum Kind { Slot, Ball, Respawn } kind;
        int slot = 0;
        std::string tag;
    };
    bool TrySpawn(const Pending& p);
    void SpawnCreature(const Template& tpl, const glm::vec3& at);
    // Where the draws are centred and which way the player looks (x, z; zero
    // without a camera).
    glm::vec2 DrawCentre() const;
    glm::vec2 ViewDirection() const;
    // Whether a creature standing at `point` (x, z; feet at height `y`)
    // could be seen from where the player is, or soon will be.
    bool InView(glm::vec2 point, float y) const;
    // Inside the camera's picture at any distance it draws to.
    bool InPicture(glm::vec2 point, float y, float reach) const;
    float TopUpHalfWidth() const;
    float RemoveDistance() const;
    bool OnBuiltGround(glm::vec2 point) const;
    int PendingOf(Pending::Kind kind) const;
    // The picture's frustum as last made: for which frame and reach.
    struct Picture {
        int64_t frame;
        float reach;
        Frustum frustum;
    };
    mutable std::optional<Picture> picture_;
    std::vector<Pending> pending_;
    Ref<GameObject> player_, camera_;
    WorldGenerator* streamer_ = nullptr;  // none: every column counts as built
    Ref<Horizon> horizon_;                // far terrain: seen farther than the fog
    bool started_ = false;                // the first spawning is done
    int nextSlot_ = 0;                    // the slot the next top-up spawns
    double topUpSeconds_ = 0;
    int spawned_ = 0;
    int removed_ = 0;
    GameSession::Link game_;
};
