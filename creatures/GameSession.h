#pragma once
#include <array>

#include "creatures/GameState.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class Scene;

// One game's battle and companion state: who is out, how its fight goes,
// the energy, the balls and which kinds the bag may field. The game scene
// puts one on its first object, so each game starts from these values and
// nothing carries over from the scene before; the creature components reach
// it through their scene.
class GameSession : public Component {
public:
    Ref<GameObject> companion_object;  // the companion in the world, if any
    int energy_left = 0;               // 0..BattleRay::MAX_ENERGY
    bool nearPlayer = false;           // companion near the player
    bool companion_fighting = false;   // companion has a target
    bool nearEnemy = false;            // companion in melee with its target
    int companion_hp = 0;              // full at FULL_HIT_POINTS
    int level = 0;                     // copy of the companion's level key
    float companion_experience = 0;
    int balls_count = 0;  // mirrored in the "Balls" key
    // By kind index; false once the kind's companion died in this scene.
    std::array<bool, COMPANION_KINDS.size()> alive{};

    bool& Alive(const CompanionKind& kind) { return alive[size_t(kind.index)]; }

    // The session of `scene`; throws std::logic_error when it has none.
    static GameSession& Of(const Scene& scene);

    // A component's way to its scene's session, looked up on first use.
    class Link {
    public:
        GameSession& operator()(const Component& owner) const {
            if (GameSession* s = session_.get()) return *s;
            GameSession& s = Of(owner.scene());
            session_ = s.ref<GameSession>();
            return s;
        }

    private:
        mutable Ref<GameSession> session_;
    };
};
