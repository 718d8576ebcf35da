/*
 * Shows the pause panel by following the component's own enabled state: the pause message enables
 * it, OnEnable activates the panel and refreshes the labels, and the resume message disables it
 * again. Button presses arrive as messages through OnMessage. The volume lives in the engine's
 * audio and the kept state in WorldKeeper, so labels are made from those and no copy is held here.
 */
#include "shell/PauseGUI.h"

#include "shell/PauseMessages.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "shell/WorldKeeper.h"
#include "ui/UiButton.h"

namespace {
// Adding a half before the cut rounds to nearest: 0.496 gives 50, not 49.
int Percent(float volume) { return int(volume * 100.0f + 0.5f); }
}  // namespace

std::string PauseGUI::SoundLabel(int percent) {
    return percent <= 0 ? "Sound: off" : "Sound: " + std::to_string(percent) + "%";
}

int PauseGUI::NextVolume(int percent) {
    // The first step below the current volume, or back to the top.
    for (int step : VOLUME_STEPS)
        if (step < percent) return step;
    // No step lies below 0, so 0 wraps to 100. Values between steps drop to the next one: 70 gives
    // 50 and 30 gives 0. This relies on the steps being listed from high to low.
    return VOLUME_STEPS[0];
}

void PauseGUI::ToggleSound() {
    const int next = NextVolume(Percent(engine().audio.volume()));
    engine().audio.SetVolume(float(next) / 100.0f);
    engine().keys.SetInt(VOLUME_KEY, next);
    if (GameObject* b = soundButton.get())
        if (auto* button = b->GetComponent<UiButton>()) button->label = SoundLabel(next);
}

std::string PauseGUI::KeepLabel(bool kept) {
    return kept ? "Keep this world: on" : "Keep this world: off";
}

void PauseGUI::ToggleKeep() {
    WorldKeeper* keeper = scene().FindObjectOfType<WorldKeeper>();
    if (!keeper) return;
    // SetKept can fail to create the file, so the label asks the keeper again instead of assuming
    // the flip worked.
    keeper->SetKept(!keeper->kept());
    if (GameObject* b = keepButton.get())
        if (auto* button = b->GetComponent<UiButton>()) button->label = KeepLabel(keeper->kept());
}

void PauseGUI::OnEnable() {
    if (GameObject* p = panel.get()) p->SetActive(true);
    if (GameObject* b = keepButton.get())
        if (auto* button = b->GetComponent<UiButton>()) {
            const WorldKeeper* keeper = scene().FindObjectOfType<WorldKeeper>();
            button->label = KeepLabel(keeper && keeper->kept());
        }
    if (GameObject* b = soundButton.get())
        if (auto* button = b->GetComponent<UiButton>())
            button->label = SoundLabel(Percent(engine().audio.volume()));
}

void PauseGUI::OnDisable() {
    if (GameObject* p = panel.get()) p->SetActive(false);
}

void PauseGUI::MainMenu() {
    if (!engine().HasScene("Menu")) return;
    // The time scale and pointer belong to the engine, not to this scene, so the pause is undone
    // before leaving.
    engine().time.timeScale = 1;
    engine().input.cursorVisible = true;
    engine().input.cursorLocked = false;
    engine().LoadScene("Menu");
}

void PauseGUI::Quit() { engine().Quit(); }

bool PauseGUI::OnMessage(std::string_view name) {
    if (HandlePauseMessage(name, *this)) return true;
    if (name == "MainMenu") {
        MainMenu();
    } else if (name == "Quit") {
        Quit();
    } else if (name == "ToggleSound") {
        ToggleSound();
    } else if (name == "ToggleKeep") {
        ToggleKeep();
    } else {
        return false;
    }
    return true;
}
