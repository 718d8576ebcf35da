/*
 * Turns the Escape key into a pause or resume message to the component's own object; this
 * component answers by changing the time scale and the pointer. The time scale is the only record
 * of the pause, so IsPause reads it and no separate flag has to be kept in step. The pointer is
 * shared state: prompts and the bag use it too, which is why resuming first checks for them.
 */
#include "shell/GUIManager.h"

#include "creatures/Bag.h"
#include "shell/CanvasRate.h"
#include "shell/PauseMessages.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

GUIManager* GUIManager::guimanager(const Scene& scene) {
    return scene.FindObjectOfType<GUIManager>();
}

bool GUIManager::IsPause(const Engine& engine) { return IsPause(engine.time.timeScale); }

void GUIManager::OnPause() {
    Input& input = engine().input;
    input.cursorVisible = true;
    input.cursorLocked = false;
    engine().time.timeScale = PAUSED_TIME_SCALE;
}

void GUIManager::OnResume() {
    // A prompt or the bag left open under the pause panel keeps the pointer.
    const Bag* bag = scene().FindObjectOfType<Bag>();
    const bool panelOpen =
        scene().FindObjectOfType<CanvasRate>() != nullptr || (bag && bag->WantsPointer());
    Input& input = engine().input;
    input.cursorVisible = panelOpen;
    input.cursorLocked = !panelOpen;
    engine().time.timeScale = 1;
}

void GUIManager::Start() { engine().input.cursorVisible = false; }

void GUIManager::Update() {
    Input& input = engine().input;
    if (input.GetKeyDown(Key::Tab)) {
        input.cursorVisible = true;
        input.cursorLocked = false;
    }
    if (input.GetKeyDown(Key::Escape))
        gameObject().SendMessage(IsPause(engine()) ? "OnResume" : "OnPause");
    // Start and a closing prompt only hide the pointer; this line locks it on the next Update.
    if (!input.cursorVisible) input.cursorLocked = true;
}

bool GUIManager::OnMessage(std::string_view name) { return HandlePauseMessage(name, *this); }
