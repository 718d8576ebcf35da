#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"

class GameObject;

// Enabled only while the game is paused; while enabled its pause panel (a
// retained-UI object of the scene) is shown. Also answers the panel's
// "MainMenu" and "Quit" buttons, the sound button ("ToggleSound", which
// steps the volume and keeps it) and "ToggleKeep" (Keep this world); its Resume button sends
// "OnResume" to the manager's object like Escape does.
class PauseGUI : public Component {
public:
    Ref<GameObject> panel;        // scene data
    Ref<GameObject> soundButton;  // scene data: its label shows the volume
    Ref<GameObject> keepButton;   // scene data: "Keep this world", on or off

    // The volume steps the sound button goes through, in percent.
    static constexpr int VOLUME_STEPS[] = {100, 50, 0};
    // Where the chosen volume is kept between runs.
    static constexpr std::string_view VOLUME_KEY = "Volume";
    static std::string SoundLabel(int percent);
    // The next step after `percent`, wrapping round.
    static int NextVolume(int percent);
    void ToggleSound();
    static std::string KeepLabel(bool kept);
    // Keeps this world from now on, or stops keeping it.
    void ToggleKeep();

    void OnPause() { SetEnabled(true); }
    void OnResume() { SetEnabled(false); }
    // Leaves the paused game for the menu scene, time running again.
    void MainMenu();
    void Quit();

    void OnEnable() override;
    void OnDisable() override;
    bool OnMessage(std::string_view name) override;
};
