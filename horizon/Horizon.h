#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "horizon/FarLayout.h"
#include "horizon/FarTileBuilder.h"
#include "services/WorkerPool.h"

class FarPalette;
class GameObject;
class Camera;
struct Material;
class SurfaceSampler;
class WorldGenerator;

// Far terrain out to the horizon: low-detail tiles made from the generator's
// surface and drawn as ordinary mesh objects around the real chunks.
//
// Tiles are made on the world's workers behind the streamer: one at a time
// while it has columns under way, one per worker when it is idle (without
// workers, on the main thread within a budget, only while it is idle). A
// layout goes in whole once all of its tiles are made, so no gap or overlap
// shows while it changes. Each frame, after the streamer and the chunk
// meshes, the real columns (built, and meshed since) are cut out of the
// tiles and columns that went are put back. The camera's fog moves out to
// the horizon once it shows.
class Horizon : public Component {
public:
    static constexpr int DEFAULT_RADIUS = 1024;
    static constexpr int MAX_RADIUS = 2048;

    // Blocks to the horizon, 0 for none; Awake takes the engine's setting.
    int radius = DEFAULT_RADIUS;

    ~Horizon() override;
    void Awake() override;
    void Start() override;

    // Clamped to 0..MAX_RADIUS; the layout follows on the next frame.
    void SetRadius(int blocks);

    struct Stats {
        // Wall clock from Awake until a layout reaching the horizon was first drawn.
        std::optional<double> filledSeconds;
        int tiles = 0;         // in the drawn layout
        int tilesShown = 0;    // of them, not wholly cut out
        int64_t quads = 0;     // drawn now
        int builds = 0;        // tiles made
        double buildCpu = 0;   // seconds, on whichever thread
        size_t cpuBytes = 0;   // kept to cut tiles again
        double mainCpu = 0;    // seconds of main-thread work, waits included
        double mainMaxMs = 0;  // the most in one frame, paced by time
    };
    const Stats& GetStats() const { return stats_; }

    // For tests: the drawn tiles and, for each, which of its units are cut
    // out (unit by unit, row by row).
    struct DrawnTile {
        FarTileKey key;
        std::vector<bool> cut;
        const GameObject* object;
    };
    std::vector<DrawnTile> Drawn() const;
    // Whether the column is real as far as the tiles know: cut out of them.
    bool IsReal(int cx, int cz) const { return real_.count({cx, cz}) > 0; }
    // Every tile of the current layout made and drawn.
    bool IsFilled() const;

private:
    struct Job;
    struct Tile {
        FarTileKey key;
        Ref<GameObject> object;
        std::unique_ptr<const FarTileCells> cells;  // kept only while cuttable
        std::vector<bool> cut;
        bool dirty = true;
    };

    Routine Tend();
    void Step();
    void Relayout(const Vector3i& column);
    void Dispatch();
    // Without workers: tiles a row at a time until `deadline`.
    void SampleInline(WorkerPool::Clock::time_point deadline);
    void SwapIfReady();
    void TrackRealColumns(const Vector3i& column);
    // Cuts the real columns out of the tile if they changed; shows it if
    // `show`. `made`: the tile's whole mesh, fresh from its job.
    void Cut(Tile& tile, bool show, const FarTileMesh* made = nullptr);
    // The tile's object, hidden and without a mesh.
    void Install(Tile& tile);
    void Clear();
    void UpdateFog();
    bool Covers(const FarTileKey& key, int cx, int cz) const;

    Ref<WorldGenerator> streamer_;
    WorkerPool* pool_ = nullptr;
    std::shared_ptr<const SurfaceSampler> sampler_;
    std::shared_ptr<const FarPalette> palette_;
    std::shared_ptr<Material> material_;
    Ref<Camera> camera_;

    std::optional<Vector3i> layoutColumn_;
    int layoutRadius_ = -1, layoutView_ = -1;
    std::vector<FarTileKey> desired_;
    std::map<FarTileKey, std::shared_ptr<Job>> jobs_;  // made or under way, for desired_
    std::deque<std::shared_ptr<Job>> queue_;           // not yet posted, nearest first
    std::vector<std::shared_ptr<Job>> inFlight_;
    std::map<FarTileKey, Tile> drawn_;
    std::map<FarTileKey, Tile> staged_;  // made for the next layout, hidden till it goes in
    std::set<std::pair<int, int>> real_;
    std::set<std::pair<int, int>> waiting_;  // built, not yet meshed whole
    // How far the streamer's commit and unload logs have been followed.
    int64_t commitsSeen_ = -1, unloadsSeen_ = -1;
    int64_t frame_ = 0;  // steps taken
    std::vector<PackedLight> sunLit_;
    float fog_ = 0;
    double awakeWall_ = 0;
    Stats stats_;
};
