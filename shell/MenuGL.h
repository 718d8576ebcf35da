#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"

struct WorldKeeping;

// The main menu's buttons: start the game, continue the kept world, or go
// rate the game in the store.
class MenuGL : public Component {
public:
    // Scene data.
    std::string Bundle_Id;
    std::string storeBaseUrl;         // the store's application-page address
    WorldKeeping* keeping = nullptr;  // none: no world is kept

    // A new world (the kept one left as it is), counted in "FirstTime".
    void StartGame();
    // The same, continuing the kept world.
    void ContinueGame();
    // Remembers the choice in "Rate", then opens the store page.
    void Rate();

    bool OnMessage(std::string_view name) override;

private:
    // Counts the start in "FirstTime", then loads the scene "Game".
    void LoadGame();
};
