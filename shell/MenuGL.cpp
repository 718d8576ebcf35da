#include "shell/MenuGL.h"

#include "creatures/GameState.h"
#include "creatures/SavedGameKey.h"
#include "engine/Engine.h"
#include "shell/StorePage.h"
#include "shell/WorldKeeping.h"

void MenuGL::StartGame() {
    // A new world: whatever --world asked for, the kept one is left alone.
    if (keeping) keeping->continueNext = keeping->keepNew = false;
    LoadGame();
}

void MenuGL::LoadGame() {
    SavedKeys& keys = engine().keys;
    keys.SetInt(SavedKey::FirstTime, ReadSavedKey(keys, SavedKey::FirstTime) + 1);
    if (engine().HasScene("Game")) engine().LoadScene("Game");
}

void MenuGL::ContinueGame() {
    if (keeping) keeping->continueNext = true;
    LoadGame();
}

void MenuGL::Rate() {
    engine().keys.SetInt(SavedKey::Rate, 1);
    OpenStorePage(engine(), storeBaseUrl,
                  Bundle_Id);  // a failure to open is not the game's to report
}

bool MenuGL::OnMessage(std::string_view name) {
    if (name == "StartGame") {
        StartGame();
        return true;
    }
    if (name == "ContinueGame") {
        ContinueGame();
        return true;
    }
    if (name == "Rate") {
        Rate();
        return true;
    }
    return false;
}
