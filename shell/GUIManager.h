#pragma once
#include <string_view>

#include "engine/Component.h"
#include "engine/Time.h"

class Engine;

// Pauses and resumes the game with Escape (the back button) and keeps the
// pointer locked while it is hidden. "OnPause" and "OnResume" go to every
// component on its own object, itself included. Pausing only slows time to
// almost nothing; the game counts as paused at a time scale of 0.1 or less.
class GUIManager : public Component {
public:
    static constexpr double PAUSED_TIME_SCALE = 0.0001;

    // The scene's GUIManager, if it has one.
    static GUIManager* guimanager(const Scene& scene);
    static bool IsPause(double timeScale) { return timeScale <= Time::PAUSE_THRESHOLD; }
    static bool IsPause(const Engine& engine);
    static bool IsPlaying(const Engine& engine) { return !IsPause(engine); }

    void OnPause();   // free and show the pointer, slow time down
    void OnResume();  // hide and lock the pointer, time runs again

    void Start() override;
    void Update() override;
    bool OnMessage(std::string_view name) override;
};
