#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "world/KeptWorldFile.h"

class BlockSet;
class GameObject;
class Random;
class WorldGenerator;
struct WorldKeeping;

// Keeps the game's world in the kept-world file while "Keep this world" is
// on: each frame's changed columns in one transaction, the player every few
// seconds, on pausing and on leaving. Sits on the map's object after the
// streamer, so the kept edits are in place before the first column commits.
class WorldKeeper : public Component {
public:
    // Real seconds between two stores of the player's place.
    static constexpr double PLAYER_SECONDS = 2.0;

    // Scene data.
    WorldKeeping* keeping = nullptr;
    uint64_t seed = 0;
    std::optional<KeptWorldFile::World> continued;  // the world being continued
    Ref<GameObject> player;
    Ref<GameObject> camera;

    // The seed of the world the scene is about to make: the kept one's, the
    // run's own for its first world, a fresh one after. `random` starts over
    // from it, so the world follows from the seed alone.
    static uint64_t SeedWorld(Random& random, const std::optional<KeptWorldFile::World>& kept);
    // Names numbering the block set's packed cells ([0] is air); a name the
    // set has twice gets "#2" on its second.
    static std::vector<std::string> BlockNames(const BlockSet& set);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool kept() const { return kept_; }
    // Starts or stops keeping this world; false if the file would not take it.
    bool SetKept(bool on);
    const KeptWorldFile* file() const;
    // Writes what changed (columns, and the player if `withPlayer`) now.
    void Flush(bool withPlayer);

private:
    KeptWorldFile::Player PlayerNow() const;

    WorldGenerator* streamer_ = nullptr;
    std::vector<std::string> names_;
    std::set<std::pair<int, int>> dirty_;
    bool kept_ = false;
    bool wasPaused_ = false;
    double sincePlayer_ = 0;
};
