#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"

// The main menu's buttons: start the game, or go rate it in the store.
class MenuGL : public Component {
public:
    // Scene data.
    std::string Bundle_Id;
    std::string storeBaseUrl;  // the store's application-page address

    // Counts the start in "FirstTime", then loads the scene "Game".
    void StartGame();
    // Remembers the choice in "Rate", then opens the store page.
    void Rate();

    bool OnMessage(std::string_view name) override;
};
