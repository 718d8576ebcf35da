#pragma once
#include <functional>
#include <memory>

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/CharacterMotor.h"
#include "character/CharacterMotorSwimming.h"
#include "engine/Engine.h"
#include "support/TestWorld.h"

// Built before the world so that the world's scene build can fill it in.
struct CharacterParts {
    GameObject* player = nullptr;
    CharacterCollider* collider = nullptr;
};

// The test world with a character, a capsule of height 1.7 and radius 0.35
// whose feet stand at the origin. Frames last one physics step (0.02 s).
// `more` adds components to the character inside the same build.
struct CharacterWorld : CharacterParts, TestWorld {
    static constexpr float DT = 0.02f;

    explicit CharacterWorld(std::function<void(GameObject&)> more = {})
        : TestWorld(STANDARD_BLOCKS, 1, [&](TestWorld&) {
              player = &engine.scene().CreateObject("Player");
              collider = &player->AddComponent<CharacterCollider>();
              collider->height = 1.7f;
              collider->radius = 0.35f;
              if (more) more(*player);
          }) {}

    // A `more` for a character that walks, swims and obeys the player's input.
    static void Controlled(GameObject& o) {
        o.AddComponent<CharacterMotor>();
        o.AddComponent<CharacterMotorSwimming>();
        o.AddComponent<CharacterInputController>();
    }

    // Stone from x0..x1, z0..z1 at height y.
    void Floor(int y, int x0 = -5, int x1 = 5, int z0 = -5, int z1 = 5) {
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) Put(stone, x, y, z);
    }

    glm::vec3 Feet() const { return player->transform().position(); }
    void SetFeet(glm::vec3 p) { player->transform().SetPosition(p); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);  // exactly the engine's step
    }
};
