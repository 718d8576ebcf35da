#pragma once
#include <memory>
#include <string>

#include "GameSceneRun.h"
#include "creatures/GameSession.h"
#include "engine/InputScript.h"

// The real game scene (seed 1, 1/60 s frames) played by an input script.
class ScriptedScene {
public:
    explicit ScriptedScene(const std::string& script)
        : script_(std::make_shared<InputScript>(InputScript::Parse(script, "scene-script"))) {
        run_.engine.inputSource = [s = script_](Input& in, int64_t frame) { s->Apply(in, frame); };
    }
    void To(int frame) {
        while (run_.engine.time.frameCount < frame) run_.engine.Frame(GameSceneRun::DT);
    }
    Engine& engine() { return run_.engine; }
    Scene& scene() { return run_.engine.scene(); }
    // The current game's session (a new one after a restart).
    GameSession& game() { return GameSession::Of(scene()); }

private:
    GameSceneRun run_{1};
    std::shared_ptr<InputScript> script_;
};
