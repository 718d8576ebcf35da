#pragma once
#include "creatures/GameSession.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

class Map;
class Rigidbody;

// On the player: throws balls from the hand along the view, 3 s apart.
class BallThrower : public Component {
public:
    // This game's companion, fight, energy and balls.
    GameSession& game() const { return game_(*this); }
    static constexpr float COOL_DOWN = 3;
    static constexpr float MESSAGE_SECONDS = 1.8f;
    static constexpr int FIRST_BALLS = 5;

    Template thrownBall;  // the thrown ball, scene data
    Ref<GameObject> throwPoint;
    Ref<GameObject> aimCamera;
    Ref<GameObject> ballReadyIndicator;  // the ball-ready indicator
    float coolDownLeft = 0;
    Ref<GameObject> outOfBallsText;
    float messageTimeLeft = 0;

    void Start() override;
    void Update() override;

private:
    GameSession::Link game_;
};

// On a thrown ball: the launch push and a 4 s life.
// It lands on the blocks of the map: blocks have no colliders, so each
// physics step's move is checked against them first. Walls and ceilings turn
// it; it comes to rest on the ground, and falls on if that is dug away.
class ThrownBall : public Component {
public:
    // This game's companion, fight, energy and balls.
    GameSession& game() const { return game_(*this); }
    static constexpr float LIFETIME = 4;
    static constexpr float PUSH = 14;
    static constexpr float RADIUS = 0.2f;         // the ball's trigger sphere
    static constexpr int FACES_PER_STEP = 3;      // faces one step's move may meet
    static constexpr float GROUND_PROBE = 0.01f;  // below its resting face, still ground
    // Coming to rest this close to the companion's body calls it back.
    static constexpr float RECALL_REACH = 1.0f;
    static constexpr float COMPANION_HEIGHT = 1.0f;  // the body, above its feet
    Rigidbody* body = nullptr;
    Map* map = nullptr;
    float time_live = LIFETIME;
    bool landed = false;
    bool onGround = false;  // landed on a top face, not wedged against a wall
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void RecallNearbyCompanion();
    GameSession::Link game_;
};

// On a ball pickup: the hand collects it for 5 balls.
class Balls : public Component {
public:
    static constexpr bool FOUND_BY_TYPE = true;  // counted every second among the chunks
    // This game's companion, fight, energy and balls.
    GameSession& game() const { return game_(*this); }
    static constexpr int PER_PICKUP = 5;
    void OnTriggerEnter(Collider& other) override;

private:
    GameSession::Link game_;
};
