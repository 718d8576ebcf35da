#include "shell/PauseGUI.h"

#include "shell/PauseMessages.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

void PauseGUI::OnEnable() {
    if (GameObject* p = panel.get()) p->SetActive(true);
}

void PauseGUI::OnDisable() {
    if (GameObject* p = panel.get()) p->SetActive(false);
}

void PauseGUI::MainMenu() {
    if (!engine().HasScene("Menu")) return;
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
    } else {
        return false;
    }
    return true;
}
