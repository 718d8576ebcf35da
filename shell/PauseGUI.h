#pragma once
#include <string_view>

#include "platform/Component.h"
#include "platform/Ref.h"

class GameObject;

// Enabled only while the game is paused; while enabled its pause panel (a
// retained-UI object of the scene) is shown. Also answers the panel's
// "MainMenu" and "Quit" buttons; its Resume button sends "OnResume" to the
// manager's object like Escape does.
class PauseGUI : public Component {
public:
    Ref<GameObject> panel;  // scene data

    void OnPause() { SetEnabled(true); }
    void OnResume() { SetEnabled(false); }
    // Leaves the paused game for the menu scene, time running again.
    void MainMenu();
    void Quit();

    void OnEnable() override;
    void OnDisable() override;
    bool OnMessage(std::string_view name) override;
};
