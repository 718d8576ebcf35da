#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "creatures/AnimalAI.h"
#include "creatures/CompanionAI.h"
#include "creatures/CreatureSpawner.h"
#include "creatures/GameSession.h"
#include "creatures/Visible.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "generation/LoadState.h"
#include "support/TestWorld.h"

// Built before the world so that the world's scene build can fill it in.
struct CreatureParts {
    GameObject* player = nullptr;
    CreatureSpawner* spawner = nullptr;
    GameSession* session = nullptr;
};

// The test world with its game session, the player (tagged "Player") and
// the spawner (tagged "Respawn"). Frames last one physics step (0.02 s).
// Tests that stand in for the streamer set the scene's LoadState.

struct CreatureWorld : CreatureParts, TestWorld {
    static constexpr double DT = 0.02;

    CreatureWorld()
        : TestWorld(STANDARD_BLOCKS, 1, [&](TestWorld&) {
              session = &engine.scene().CreateObject("GameSession").AddComponent<GameSession>();
              player = &engine.scene().CreateObject("Player");
              player->SetTag("Player");
              player->transform().SetPosition({0, 200, -300});  // far from everything

              GameObject& s = engine.scene().CreateObject("SpigSpawn");
              s.SetTag("Respawn");
              spawner = &s.AddComponent<CreatureSpawner>();
          }) {
        Frame();  // start-up: the spawner finds the map and starts waiting
    }

    GameSession& game() { return *session; }
    static const CompanionKind& Kind(std::string_view tag) { return *FindCompanionKind(tag); }

    // One block at height `top` in every column of the square |x|, |z| <= half.
    void Tops(int top, int half = 81) {
        for (int x = -half; x <= half; ++x)
            for (int z = -half; z <= half; ++z) map->SetBlock(stone, x, top, z);
    }
    // A stone slab at height y (top face y + 0.5).
    void Floor(int y, int x0, int x1, int z0, int z1) {
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) map->SetBlock(stone, x, y, z);
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(DT);
    }
    void Seconds(double s) { Frame(int(s / DT + 0.5)); }
    double Now() const { return engine.time.time; }

    // A wild creature with no motor: a body collider, a melee trigger area of
    // 3 blocks and a model child whose Visible the test sets.
    static Template BareWild(std::string tag, std::string name = "") {
        if (name.empty()) name = tag;
        return {name, [tag](GameObject& root) {
                    root.SetTag(tag);
                    Collider& body = root.AddComponent<Collider>();
                    body.center = {0, 0.5f, 0};
                    Collider& area = root.AddComponent<Collider>();
                    area.center = {0, 0.5f, 0};
                    area.size = {3, 2, 3};
                    area.isTrigger = true;
                    root.AddComponent<AnimalAI>();
                    root.scene().CreateObject("Model", &root).AddComponent<Visible>();
                }};
    }

    // Places a bare wild creature at `at` and runs its start-up.
    AnimalAI& Wild(std::string tag, glm::vec3 at, int level = 1, bool visible = false) {
        GameObject& o = engine.scene().Instantiate(BareWild(tag), at, glm::quat(1, 0, 0, 0));
        auto* ai = o.GetComponent<AnimalAI>();
        ai->random_lvl = level;
        o.GetComponentInChildren<Visible>(true)->visible = visible;
        Frame();
        return *ai;
    }

    // A stand-in companion: its tag, a body collider and a CompanionAI
    // that stays disabled, so only the test moves it and sets its target.
    CompanionAI& StandInCompanion(std::string tag, glm::vec3 at, int level) {
        GameObject& c = engine.scene().CreateObject("Companion");
        c.SetTag(tag);
        c.transform().SetPosition(at);
        Collider& body = c.AddComponent<Collider>();
        body.center = {0, 0.5f, 0};
        auto& vp = c.AddComponent<CompanionAI>();
        vp.SetEnabled(false);
        game().companion_object = c.ref();
        game().level = level;
        return vp;
    }

    // A companion with no motor: its tag, a body collider and a CompanionAI
    // with an optional next form.
    static Template BareCompanion(std::string tag, std::string name = "",
                                  std::optional<Template> evolve = {}) {
        if (name.empty()) name = tag;
        return {name, [tag, evolve](GameObject& root) {
                    root.SetTag(tag);
                    Collider& body = root.AddComponent<Collider>();
                    body.center = {0, 0.5f, 0};
                    auto& vp = root.AddComponent<CompanionAI>();
                    vp.evolve = evolve;
                    GameObject& glow = root.scene().CreateObject("LevelUp", &root);
                    vp.level_up = glow.ref();
                }};
    }
    CompanionAI& Companion(const Template& tpl, glm::vec3 at) {
        GameObject& o = engine.scene().Instantiate(tpl, at, glm::quat(1, 0, 0, 0));
        Frame();
        return *o.GetComponent<CompanionAI>();
    }

    size_t Count(std::string_view tag) { return engine.scene().CountWithTag(tag); }
};
