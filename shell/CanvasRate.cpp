#include "shell/CanvasRate.h"

#include "creatures/GameState.h"
#include "creatures/SavedGameKey.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "shell/GUIManager.h"
#include "shell/StorePage.h"

bool CanvasRate::Due(const SavedKeys& keys) {
    return ReadSavedKey(keys, SavedKey::FirstTime) >= 2 && ReadSavedKey(keys, SavedKey::Rate) == 0;
}

void CanvasRate::OnEnable() {
    engine().input.cursorVisible = true;
    engine().input.cursorLocked = false;
}

void CanvasRate::Hide() {
    gameObject().SetActive(false);
    if (GUIManager::IsPlaying(engine())) engine().input.cursorVisible = false;
}

void CanvasRate::OnCLose_Button() { Hide(); }

void CanvasRate::OnRate_button() {
    // Stored first, so the prompt is not offered again even if the page fails to open.
    engine().keys.SetInt(SavedKey::Rate, 1);
    OpenStorePage(engine(), storeBaseUrl, Bundle_Id);
    Hide();
}

bool CanvasRate::OnMessage(std::string_view name) {
    // While paused the pause panel covers the prompt: a press meant for the
    // panel's buttons must not also land on the prompt's.
    bool covered = GUIManager::IsPause(engine());
    if (name == "OnCLose_Button") {
        if (!covered) OnCLose_Button();
        return true;
    }
    if (name == "OnRate_button") {
        if (!covered) OnRate_button();
        return true;
    }
    return false;
}
