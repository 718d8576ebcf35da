#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameSceneRun.h"
#include "creatures/AnimalAI.h"
#include "creatures/BallThrower.h"
#include "creatures/BattleRay.h"
#include "creatures/CompanionAI.h"
#include "creatures/GameState.h"
#include "engine/InputScript.h"

// What a fight scene's game state is at one moment.
struct Snapshot {
    int balls, thrown, presses, companionHp, wildHp;
    glm::vec3 player;
};

// The real game scene (seed 1, 1/60 s frames) with a scripted input that
// fields a Zibbit from the bag once the player stands; StartFight then sets
// the nearest wild creature beside it as its target.
class FightScene {
public:
    static constexpr int FIELD_FRAME = 405;  // the player stands on seed 1's plain

    // `script`: input script lines for the frames after the fielding;
    // `kindButton`: the bag's button that fields it.
    explicit FightScene(const std::string& script, const std::string& kindButton = "ButtonZibbit")
        : run_(1) {
        std::string s = "at " + std::to_string(FIELD_FRAME) + " look 0 -60\n" + "at " +
                        std::to_string(FIELD_FRAME + 5) + " click Bag1\n" + "at " +
                        std::to_string(FIELD_FRAME + 10) + " click " + kindButton + "\n" + "at " +
                        std::to_string(FIELD_FRAME + 15) + " click CloseBag\n" + "at " +
                        std::to_string(FIELD_FRAME + 20) + " look 0 18\n" + script;
        script_ = std::make_shared<InputScript>(InputScript::Parse(s, "fight-script"));
        run_.engine.inputSource = [script = script_](Input& in, int64_t frame) {
            script->Apply(in, frame);
        };
    }

    // Runs up to `frame`, noting the highest the player's feet go.
    void To(int frame) {
        while (run_.engine.time.frameCount < frame) {
            run_.engine.Frame(GameSceneRun::DT);
            if (const GameObject* p = player())
                highestY = std::max(highestY, p->transform().position().y);
        }
    }
    float highestY = -1e9f;
    Engine& engine() { return run_.engine; }
    Scene& scene() { return run_.engine.scene(); }
    GameObject* player() { return scene().FindWithTag("Player"); }

    // The wild creature nearest the companion, at level 1 so the fight
    // lasts, set beside it as its target.
    AnimalAI* StartFight() {
        GameObject* c = BattleRayShared::companion_object.get();
        if (!c) return nullptr;
        AnimalAI* nearest = nullptr;
        for (AnimalAI* ai : scene().FindObjectsOfType<AnimalAI>())
            if (!nearest ||
                glm::distance(ai->transform().position(), c->transform().position()) <
                    glm::distance(nearest->transform().position(), c->transform().position()))
                nearest = ai;
        if (!nearest) return nullptr;
        nearest->random_lvl = 1;
        nearest->transform().SetPosition(c->transform().position() + glm::vec3(1.2f, 0.5f, 0));
        c->GetComponent<CompanionAI>()->SetEnemy(&nearest->gameObject());
        return nearest;
    }

    // Sets `wild` before the view, `distance` ahead, its ray box at eye height.
    void PlaceInView(AnimalAI& wild, float distance) {
        const GameObject* eye = scene().FindWithTag("MainCamera");
        if (!eye) return;
        const Transform& t = eye->transform();
        wild.transform().SetPosition(t.position() + t.forward() * distance -
                                     glm::vec3(0, RAY_BOX_CENTRE, 0));
    }
    static constexpr float RAY_BOX_CENTRE = 0.5f;  // above a wild creature's feet

    // The wild creatures, nearest the player first.
    std::vector<AnimalAI*> Wild() {
        std::vector<AnimalAI*> all = scene().FindObjectsOfType<AnimalAI>();
        const glm::vec3 p = player()->transform().position();
        std::sort(all.begin(), all.end(), [&](const AnimalAI* a, const AnimalAI* b) {
            return glm::distance(a->transform().position(), p) <
                   glm::distance(b->transform().position(), p);
        });
        return all;
    }

    Snapshot Take(const AnimalAI& wild) {
        const BattleRay* ai = player()->GetComponent<BattleRay>();
        return {BallThrowerShared::balls_count,
                int(scene().FindObjectsOfType<ThrownBall>().size()),
                ai->lastShot.count,
                CompanionAIShared::companion_hp,
                wild.HP,
                player()->transform().position()};
    }

private:
    GameSceneRun run_;
    std::shared_ptr<InputScript> script_;
};
