#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "ScriptedScene.h"
#include "creatures/AnimalAI.h"
#include "creatures/BallThrower.h"
#include "creatures/BattleRay.h"
#include "creatures/CompanionAI.h"
#include "creatures/GameSession.h"

// What a fight scene's game state is at one moment.
struct Snapshot {
    int balls, thrown, presses, companionHp, wildHp;
    glm::vec3 player;
};

// The real game scene played by a script that fields a Zibbit from the bag
// once the player stands; StartFight then sets the nearest wild creature
// beside it as its target.
class FightScene : public ScriptedScene {
public:
    static constexpr int FIELD_FRAME = 405;  // the player stands on seed 1's plain

    // `script`: input script lines for the frames after the fielding;
    // `kindButton`: the bag's button that fields it.
    explicit FightScene(const std::string& script, const std::string& kindButton = "ButtonZibbit")
        : ScriptedScene(FieldScript(kindButton) + script) {}

    // Runs up to `frame`, noting the highest the player's feet go.
    void To(int frame) {
        while (engine().time.frameCount < frame) {
            ScriptedScene::To(int(engine().time.frameCount) + 1);
            if (const GameObject* p = player())
                highestY = std::max(highestY, p->transform().position().y);
        }
    }
    float highestY = -1e9f;
    GameObject* player() { return scene().FindWithTag("Player"); }

    // The wild creature nearest the companion, at level 1 so the fight
    // lasts, set beside it as its target.
    AnimalAI* StartFight() {
        GameObject* c = game().companion_object.get();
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
        return {game().balls_count,
                int(scene().FindObjectsOfType<ThrownBall>().size()),
                ai->lastShot.count,
                game().companion_hp,
                wild.HP,
                player()->transform().position()};
    }

private:
    static std::string FieldScript(const std::string& kindButton) {
        auto at = [](int frame, const std::string& action) {
            return "at " + std::to_string(FIELD_FRAME + frame) + " " + action + "\n";
        };
        return at(0, "look 0 -60") + at(5, "click Bag1") + at(10, "click " + kindButton) +
               at(15, "click CloseBag") + at(20, "look 0 18");
    }
};
