/*
 * Ties scene names to the functions that build them. The Menu and Game builders keep the raw
 * `keeping` pointer, so a non-null one must stay valid for as long as either scene can be opened.
 */
#include "scenes/SceneData.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"

void RegisterScenes(Engine& engine, WorldKeeping* keeping) {
    engine.RegisterScene("Menu", [keeping](Scene& scene) { BuildMenuScene(scene, keeping); });
    engine.RegisterScene("Game", [keeping](Scene& scene) { BuildGameScene(scene, keeping); });
    // An empty scene: only a camera, for runs of the bare engine.
    engine.RegisterScene("Empty", [](Scene& scene) {
        GameObject& camera = scene.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
    });
}

std::string DefaultSceneName(const Engine& engine) {
    if (engine.HasScene("Menu")) return "Menu";
    return engine.HasScene("Game") ? "Game" : "Empty";
}
