#include "engine/Engine.h"

#include "services/QuotedText.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

Engine::Engine(EngineConfig config)
    : random(config.seed), keys(config.dataDir, log), config_(std::move(config)) {
    log.SetEcho(config_.echoLog);
}

Engine::~Engine() = default;

WorkerPool& Engine::Workers(int threads) {
    if (!workers_ || workers_->threads() != threads) {
        workers_.reset();  // drops its queue, joins its threads
        workers_ = std::make_unique<WorkerPool>(threads);
    }
    return *workers_;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder build) {
    scenes_[name] = std::move(build);
}

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    for (auto& [name, build] : scenes_) names.push_back(name);
    return names;
}

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) throw std::invalid_argument("unknown scene " + QuotedText(name));
    pendingScene_ = name;
    if (!inFrame_) SwitchScene();
}

void Engine::SwitchScene() {
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    physics.Clear();
    scene_.Reset(name);
    scene_.Build([&] { scenes_.at(name)(scene_); });
}

// One frame, in this order:
//  1. Clocks: real time, then game time (frame time × time scale, the real
//     frame capped at maximumDeltaTime).
//  2. Input: the backend's events, then the scripted input, if any; then
//     the touch layer turns the fingers into presses. While the game is
//     held (time.held) its game time stands still and its input reads empty.
//  3. Start for components that have not started yet.
//  4. Physics steps: as many fixed steps of game time as game time requires;
//     each runs FixedUpdate, moves the bodies and sends trigger callbacks.
//  5. Update on every enabled component of every active object (only the
//     components whose class has an Update, and that are not asleep).
//  6. Routines whose wait is over are resumed.
//  7. GUI: OnGUI on every enabled component, inside the backend's GUI frame
//     (no backend, no GUI calls).
//  8. Drawing (the backend; visibility callbacks come from here).
//  9. Removal of the objects destroyed during the frame.
// 10. The scene switch asked for during the frame.
// The frame counter reads 0 during the first frame and counts up after each.
void Engine::Frame(double realDt) {
    inFrame_ = true;
    routines.OpenFrame();
    time.unscaledDeltaTime = realDt;
    time.realtimeSinceStartup += realDt;
    double capped = realDt < time.maximumDeltaTime ? realDt : time.maximumDeltaTime;
    const bool held = time.held;
    time.deltaTime = held ? 0 : capped * time.timeScale;
    time.time += time.deltaTime;

    input.BeginFrame();
    if (backend_ && !backend_->PollEvents(input)) quit_ = true;
    if (inputSource) inputSource(input, time.frameCount);
    // After the script, so that scripted fingers press the on-screen pads too.
    if (backend_ && input.touchLayer)
        input.touchLayer->ApplyTouches(input, glm::vec2(backend_->screenSize()));
    if (held) input.DropGameInput();

    scene_.StartPending();

    double frameDt = time.deltaTime;
    time.deltaTime = time.fixedDeltaTime;
    while (time.fixedTime + time.fixedDeltaTime <= time.time + 1e-9) {
        time.fixedTime += time.fixedDeltaTime;
        scene_.ForEachWithHook(Component::FixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
        physics.Step(scene_, time.fixedDeltaTime);
    }
    time.deltaTime = frameDt;

    scene_.ForEachWithHook(Component::UpdateHook, [](Component& c) { c.Update(); });
    routines.ResumeAll();

    // Without a backend there is no GUI frame to draw into.
    if (backend_) {
        backend_->BeginGui(realDt);
        scene_.ForEachWithHook(Component::GuiHook, [](Component& c) { c.OnGUI(); });
        backend_->EndGui();
        backend_->Render(scene_);
    }

    scene_.FlushDestroyed();
    keys.Retry();
    inFrame_ = false;
    if (pendingScene_) SwitchScene();
    ++time.frameCount;
}
