#include "character/PlayerReport.h"

#include "character/Builder.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/PlayerOdometer.h"
#include "engine/Scene.h"
#include "world/Block.h"
#include "world/Map.h"

namespace {
nlohmann::json Json(Vector3i v) { return {v.x, v.y, v.z}; }

// The block the view points at: the cell a dig would empty, the block there
// (null for an empty cell), the face the view meets and where.
nlohmann::json CursorReport(const Scene& scene, const Builder& builder) {
    const std::optional<MapRayHit> hit = builder.GetCursorHit();
    const Map* map = builder.map.get();
    if (!hit || !map) return nullptr;
    const Vector3i cell = hit->Cell(true);  // as the builder's GetCursor(true)
    const glm::dvec3 point = scene.WorldPosition(hit->point);
    const Block* block = map->GetBlock(cell).GetBlock();
    return {{"cell", Json(cell)},
            {"block", block ? nlohmann::json(block->GetName()) : nlohmann::json()},
            {"face", Json(hit->normal)},
            {"point", {point.x, point.y, point.z}}};
}
}  // namespace

void AddPlayerReport(const Scene& scene, nlohmann::json& report) {
    // The player is the object the input controller drives.
    const CharacterInputController* controller = scene.FindObjectOfType<CharacterInputController>();
    if (!controller) {
        report["player"] = nullptr;
        return;
    }
    const GameObject& player = controller->gameObject();
    // In the world: exact however far out (the transforms are the scene's).
    const glm::dvec3 p = scene.WorldPosition(player.transform().position());
    const CharacterCollider* collider = player.GetComponent<CharacterCollider>();
    const Builder* builder = player.GetComponent<Builder>();
    const Block* selected = builder ? builder->GetSelectedBlock() : nullptr;
    nlohmann::json out = {
        {"position", {p.x, p.y, p.z}},
        {"grounded", collider && collider->IsGrounded()},
        {"in_water", controller->IsInWater()},
        {"selected_block", selected ? nlohmann::json(selected->GetName()) : nlohmann::json()},
        {"cursor", builder ? CursorReport(scene, *builder) : nlohmann::json()},
    };
    if (const PlayerOdometer* odometer = player.GetComponent<PlayerOdometer>()) {
        out["lowest_y"] = odometer->lowestY;
        out["highest_y"] =
            odometer->highestY ? nlohmann::json(*odometer->highestY) : nlohmann::json();
        out["distance_walked"] = odometer->distanceWalked;
    }
    report["player"] = out;
}
