#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Backend.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "services/Audio.h"
#include "services/Log.h"
#include "services/Random.h"
#include "services/SavedKeys.h"
#include "services/WorkerPool.h"

// How the world streamer spreads its work: frame by frame, so that a run
// replays exactly, or within a time budget per frame, as play in a window does.
enum class WorldPacing { Frames, Budget };

// The program's settings, typed: the app parses its flags into them once and
// the layers read the fields. Unset (empty) fields leave each reader's default.
struct GameSettings {
    std::string blocks;               // the block set file
    std::string content;              // the content folder
    std::string adsAppKey;            // the advertising service's key
    std::string storeUrl;             // the store's application-page address
    std::optional<int> viewDistance;  // chunk columns streamed around the player
    std::optional<int> horizon;       // blocks of far terrain drawn; 0: none
    std::optional<int> threads;       // world worker threads; 0: inline, -1: by the machine
    std::optional<glm::ivec2> start;  // the player's start column (x, z)
    std::optional<WorldPacing> pacing;
};

struct EngineConfig {
    std::optional<uint64_t> seed;   // none: seeded from entropy
    std::filesystem::path dataDir;  // empty: saved keys kept in memory only
    bool echoLog = true;            // debug lines to stderr
    GameSettings settings;
};

// Per-frame figures the renderer and the report read.
struct FrameStats {
    int drawCalls = 0;   // GL calls
    int drawRanges = 0;  // index ranges they drew (a multi-draw draws several)
    int64_t triangles = 0;
};

// Owns the scene and every engine service, and runs frames. The order of
// one frame is documented at Engine::Frame in Engine.cpp.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time time;
    Log log;
    Random random;
    SavedKeys keys;
    Input input;
    Physics physics;
    Audio audio;
    RoutineScheduler routines{time};
    FrameStats frameStats;

    Scene& scene() { return scene_; }
    const EngineConfig& config() const { return config_; }
    const GameSettings& settings() const { return config_.settings; }

    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(const std::string& name, SceneBuilder build);
    bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    std::vector<std::string> SceneNames() const;
    // Switches at the end of the current frame (at once if no frame runs).
    void LoadScene(const std::string& name);

    // Runs one frame whose real duration was `realDt` seconds.
    void Frame(double realDt);
    bool inFrame() const { return inFrame_; }

    // Scripted input, fed after the backend's events each frame.
    std::function<void(Input&, int64_t frame)> inputSource;

    void SetBackend(Backend* backend) { backend_ = backend; }
    Backend* backend() const { return backend_; }

    // The one worker pool (services/WorkerPool.h has the thread rules), made
    // on first use with `threads` workers and made again when another count
    // is asked for. It outlives the scene, so components drain it in OnDestroy.
    WorkerPool& Workers(int threads);

    // Request to free memory nothing refers to; nothing to do here.
    void UnloadUnusedAssets() {}
    void Quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

private:
    void SwitchScene();

    EngineConfig config_;
    std::unique_ptr<WorkerPool> workers_;  // before the scene: outlives it
    Scene scene_{*this};
    std::map<std::string, SceneBuilder> scenes_;
    std::optional<std::string> pendingScene_;
    Backend* backend_ = nullptr;
    bool inFrame_ = false;
    bool quit_ = false;
};
