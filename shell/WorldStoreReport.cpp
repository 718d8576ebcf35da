/*
 * Takes the path and sizes from the run's file, and the kept flag and seed from the scene's
 * keeper.
 */
#include "shell/WorldStoreReport.h"

#include "engine/Scene.h"
#include "shell/WorldKeeper.h"
#include "shell/WorldKeeping.h"

void AddWorldStoreReport(Scene& scene, const WorldKeeping* keeping, nlohmann::json& report) {
    const KeptWorldFile* file = keeping ? keeping->file.get() : nullptr;
    if (!file) {
        report["world_store"] = nullptr;
        return;
    }
    // Without a keeper in the scene, "kept" is false though the file's figures are still reported.
    const WorldKeeper* keeper = scene.FindObjectOfType<WorldKeeper>();
    report["world_store"] = {
        {"kept", keeper && keeper->kept()},
        {"file", file->file().string()},
        {"columns_stored", file->columnsStored()},
        {"bytes", file->bytes()},
        {"seed", keeper ? nlohmann::json(keeper->seed) : nlohmann::json()},
    };
}
