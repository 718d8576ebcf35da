/*
 * Builds the "creatures" section of a JSON report from the live scene without changing anything in
 * it. AddCreatureReport finds the components and passes each to a helper that turns it into JSON.
 * Positions are given in world coordinates, while distances and ground look-ups start from the
 * scene's local ones. Things that are absent mostly appear as null, so a reader can tell them from
 * a zero.
 */
#include "creatures/CreatureReport.h"

#include <cmath>

#include "character/CharacterMotor.h"
#include "character/WorldHold.h"
#include "creatures/AnimalAI.h"
#include "creatures/BallThrower.h"
#include "creatures/BattleRay.h"
#include "creatures/CompanionAI.h"
#include "creatures/CreatureSpawner.h"
#include "creatures/GameSession.h"
#include "engine/Scene.h"
#include "world/Map.h"

namespace {
// In the world: exact however far out (the transforms are the scene's).
nlohmann::json Position(const Scene& scene, glm::vec3 local) {
    const glm::dvec3 p = scene.WorldPosition(local);
    return {p.x, p.y, p.z};
}
nlohmann::json Position(const GameObject& o) {
    return Position(o.scene(), o.transform().position());
}

// A default-made json value is null, which is what no object gives.
nlohmann::json KindOf(const GameObject* o) {
    return o ? nlohmann::json(o->tag()) : nlohmann::json();
}

// The top face of the highest solid block in the column under `p`: where a
// ball there should lie. Null over a column with no solid block.
nlohmann::json GroundY(const Map* map, glm::vec3 p) {
    if (!map) return nullptr;
    // Blocks are unit cubes centred on whole coordinates.
    const glm::ivec3 o = map->scene().origin();
    // Rounds to the nearest block centre and adds the origin: with an origin of 100, a local 3.6
    // is column 104.
    const int x = o.x + int(std::lround(p.x)), z = o.z + int(std::lround(p.z));
    // Starts at the column's highest block and goes down, so the first solid one met is the top
    // one; the half block added leads from its centre to its upper face.
    for (int y = map->GetMaxY(x, z); y >= 0; --y)
        if (map->GetBlock(x, y, z).IsSolid()) return float(y) + 0.5f;
    return nullptr;
}

// The empty string is reached only by a value that none of the cases names.
const char* OutcomeName(BattleRay::RayOutcome outcome) {
    switch (outcome) {
        case BattleRay::RayOutcome::Targeted:
            return "targeted";
        case BattleRay::RayOutcome::NoCompanion:
            return "no_companion";
        case BattleRay::RayOutcome::NoEnergy:
            return "no_energy";
        case BattleRay::RayOutcome::Fighting:
            return "fighting";
        case BattleRay::RayOutcome::Missed:
            return "missed";
        case BattleRay::RayOutcome::OwnCompanion:
            return "own_companion";
    }
    return "";
}

// Null when there is no companion object or it carries no CompanionAI. Level, hit points and fight
// flags come from the session, the enemy and motor from the component.
nlohmann::json CompanionReport(const GameSession& game) {
    const GameObject* o = game.companion_object.get();
    const CompanionAI* c = o ? o->GetComponent<CompanionAI>() : nullptr;
    if (!c) return nullptr;
    // A braced list becomes a JSON object only while each entry is a pair beginning with a string;
    // one entry of another shape would turn the whole list into an array.
    return {
        {"kind", o->tag()},
        {"position", Position(*o)},
        {"level", game.level},
        {"hp", game.companion_hp},
        {"fighting", game.companion_fighting},
        {"near_enemy", game.nearEnemy},
        {"enemy", KindOf(c->GetEnemy())},
        {"grounded", c->motor && c->motor->IsGrounded()},
    };
}

// The motor, the hold and the player may each be missing; their entries then fall back to false, 0
// or null.
nlohmann::json Wild(const AnimalAI& ai, const GameObject* player) {
    const CharacterMotor* motor = ai.motor;
    const WorldHold* hold = ai.gameObject().GetComponent<WorldHold>();
    // The physics clock of its last take-off; 0 until it first jumps.
    const double lastJump = motor ? motor->motorJumping->jumpStartTime : 0;
    // The distance can use local positions, as both are measured from the same origin.
    return {
        {"kind", ai.gameObject().tag()},
        {"position", Position(ai.gameObject())},
        {"level", ai.random_lvl},
        {"hp", ai.HP},
        {"visible", ai.visible},
        {"fighting", ai.fighting},
        // Off screen and out of a fight it stands where it is.
        {"resting", !ai.visible && !ai.fighting},
        {"grounded", motor && motor->IsGrounded()},
        // Kept still at the edge of the loaded world.
        {"held", hold && hold->holding()},
        {"last_jump_time", lastJump > 0 ? nlohmann::json(lastJump) : nlohmann::json()},
        {"hops", motor ? motor->motorJumping->takeOffs : 0},
        {"wander_seconds", ai.wanderSeconds},
        {"distance", player ? nlohmann::json(glm::distance(player->transform().position(),
                                                           ai.transform().position()))
                            : nlohmann::json()},
    };
}

nlohmann::json BattleRayReport(const Scene& scene, const BattleRay& ai) {
    const BattleRay::RayShot& shot = ai.lastShot;
    // Before the first press the shot holds nothing worth reporting, so "last" is null.
    if (shot.count == 0) return {{"presses", 0}, {"last", nullptr}};
    return {{"presses", shot.count},
            {"last",
             {{"outcome", OutcomeName(shot.outcome)},
              {"target", KindOf(shot.target.get())},
              {"time", shot.time},
              {"from", Position(scene, shot.from)},
              {"to", Position(scene, shot.to)}}}};
}
}  // namespace

void AddCreatureReport(const Scene& scene, nlohmann::json& report) {
    const BattleRay* battleRay = scene.FindObjectOfType<BattleRay>();
    const GameSession* game = scene.FindObjectOfType<GameSession>();
    // Without a battle ray or a session the key is still written, as null, so the section is
    // present either way.
    if (!battleRay || !game) {
        report["creatures"] = nullptr;
        return;
    }
    const Map* map = scene.FindObjectOfType<Map>();
    const GameObject* player = scene.FindWithTag(Tag::Player);
    nlohmann::json wild = nlohmann::json::array();
    // Creatures already marked for destruction can still be found in the scene, so they are left
    // out here, as are balls and pickups below.
    for (const AnimalAI* ai : scene.FindObjectsOfType<AnimalAI>())
        if (!ai->gameObject().destroyPending()) wild.push_back(Wild(*ai, player));
    const CreatureSpawner* spawner = scene.FindObjectOfType<CreatureSpawner>();
    nlohmann::json thrown = nlohmann::json::array();
    for (const ThrownBall* ball : scene.FindObjectsOfType<ThrownBall>()) {
        if (ball->gameObject().destroyPending()) continue;
        const glm::vec3 p = ball->transform().position();
        // The ground height stands beside the ball's own position so the two can be compared; it
        // is null when there is no map.
        thrown.push_back({{"position", Position(ball->gameObject())},
                          {"landed", ball->landed},
                          {"ground_y", GroundY(map, p)}});
    }
    nlohmann::json pickups = nlohmann::json::array();
    for (const Balls* pickup : scene.FindObjectsOfType<Balls>())
        if (!pickup->gameObject().destroyPending())
            pickups.push_back({{"position", Position(pickup->gameObject())}});
    // The spawner is optional, and without one both of its counts read 0.
    report["creatures"] = {
        {"companion", CompanionReport(*game)},
        {"wild", wild},
        {"thrown_balls", thrown},
        {"ball_pickups", pickups},
        {"balls", game->balls_count},
        {"energy", game->energy_left},
        {"battle_ray", BattleRayReport(scene, *battleRay)},
        {"spawned", spawner ? spawner->spawnedCount() : 0},
        {"removed", spawner ? spawner->removedCount() : 0},
    };
}
