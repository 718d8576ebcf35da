#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "generation/LoadState.h"
#include "generation/TerrainGenerator.h"
#include "generation/TreeGenerator.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "world/ColumnMap.h"

class GameObject;
class Map;

// Lays the world out one chunk column at a time: first the 113 columns within
// radius 6 of the origin behind the loading screen, then the columns around
// the camera. Sits on the map's object. load_end (class-wide) comes from
// WorldGeneratorShared.
class WorldGenerator : public Component, public WorldGeneratorShared {
public:
    static constexpr int START_RADIUS = 6;
    static constexpr int START_RUNS = 400;     // runs of the start-up phase
    static constexpr int LOADED_COLUMNS = 54;  // loading ends above this many lit columns
    static constexpr int MEMORY_FRAMES = 400;  // free memory every this many frames

    // Scene data.
    Ref<GameObject> controlsRig;
    Ref<GameObject> loading;
    Ref<GameObject> canvas_Rate;

    void Awake() override;
    void Update() override;

    Routine Building();
    Routine GenerateColumn(int cx, int cz);
    Routine BuildColumn(int cx, int cz);
    // Ends the loading screen.
    void EndLoading(GameObject* loading, GameObject* controlsRig);

    // The column a streaming run searches around for a camera at `position`
    // (truncated toward zero, then shifted by 4).
    static Vector3i CameraColumn(float x, float z);

    Map* GetMap() const { return map; }
    ColumnMap& GetColumnMap() { return *columnMap; }
    TerrainGenerator* GetTerrainGenerator() const { return terrainGenerator.get(); }
    const std::vector<std::unique_ptr<TreeGenerator>>& GetTreeGenerators() const {
        return treeGenerator;
    }
    bool IsBuilding() const { return building; }
    int GetTimeLoading() const { return time_loading; }
    int GetRuns() const { return startRuns; }
    int GetLoadEndCount() const { return loadEndCount; }

    // Figures for the report.
    struct Stats {
        int columnsBuilt = 0;                 // columns through all stages
        std::optional<int64_t> loadEndFrame;  // frame of EndLoading
        double lightingCpu = 0;               // sun rays, first scatter
        double treeCpu = 0;
    };
    const Stats& GetStats() const { return stats; }
    double GenerationCpuSeconds() const;

private:
    Map* map = nullptr;
    std::unique_ptr<ColumnMap> columnMap = std::make_unique<ColumnMap>();
    std::unique_ptr<TerrainGenerator> terrainGenerator;
    std::vector<std::unique_ptr<TreeGenerator>> treeGenerator;
    bool building = false;
    int time_loading = 0;
    int loadEndCount = 0;
    int startRuns = 0;
    Ref<GameObject> player;
    Stats stats;
};
