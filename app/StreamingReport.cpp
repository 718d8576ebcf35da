/*
 * Copies the counters of the scene's WorldGenerator, PlayerSpawn and Horizon into the report.
 * Without a WorldGenerator nothing is added; without a Horizon the "horizon" section is left out,
 * but "streaming" still gets its horizon key, as null.
 */
#include "app/StreamingReport.h"

#include "character/PlayerSpawn.h"
#include "engine/Scene.h"
#include "generation/WorldGenerator.h"
#include "horizon/Horizon.h"

namespace {
// Null keeps "did not happen" apart from a time of 0 seconds. Both branches are json because ?:
// needs one common type.
template <class T>
nlohmann::json OrNull(const std::optional<T>& v) {
    return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}
}  // namespace

void AddStreamingReport(const Scene& scene, nlohmann::json& report) {
    const WorldGenerator* streamer = scene.FindObjectOfType<WorldGenerator>();
    if (!streamer) return;
    const PlayerSpawn* spawn = scene.FindObjectOfType<PlayerSpawn>();
    const WorldGenerator::Stats& stats = streamer->GetStats();
    // Replaces the whole section, so the horizon key has to be added after it.
    report["streaming"] = {
        {"view_distance", streamer->viewDistance},
        {"threads", streamer->GetThreads()},
        {"columns_built", stats.columnsBuilt},
        {"columns_loaded", streamer->GetColumnsLoaded()},
        {"columns_unloaded", stats.columnsUnloaded},
        {"columns_landed", stats.columnsLanded},
        {"batches_in_place", stats.batchesInPlace},
        {"edited_columns_kept", streamer->GetEdits().EditedColumns()},
        {"frames_unbuilt_under_player", stats.framesUnbuiltUnderPlayer},
        {"frames_player_held", spawn ? spawn->framesHeld : 0},
        {"load_end_seconds", OrNull(stats.loadEndSeconds)},
        {"view_filled_seconds", OrNull(stats.viewFilledSeconds)},
    };
    const Horizon* horizon = scene.FindObjectOfType<Horizon>();
    // Empty both without a Horizon and when it has no fill time; either way null is written.
    const std::optional<double> filled =
        horizon ? horizon->GetStats().filledSeconds : std::optional<double>();
    report["streaming"]["horizon_filled_seconds"] = OrNull(filled);
    if (!horizon) return;
    const Horizon::Stats& far = horizon->GetStats();
    constexpr double KIB = 1024.0;
    // Two triangles a quad: 500 quads are reported as 1000.
    report["horizon"] = {
        {"radius", horizon->radius},
        {"tiles", far.tiles},
        {"tiles_shown", far.tilesShown},
        {"triangles", far.quads * 2},
        {"tiles_built", far.builds},
        {"build_cpu_seconds", far.buildCpu},
        {"cut_copy_kib", double(far.cpuBytes) / KIB},
        {"main_thread_cpu_seconds", far.mainCpu},
        {"main_thread_max_ms", far.mainMaxMs},
    };
}
