#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"

// The rating prompt shown after the world has loaded: close it, or go to the
// store page and remember the choice in "Rate". Sits on the prompt's object.
class SavedKeys;

class CanvasRate : public Component {
public:
    // Whether the prompt shows once a game's world has loaded: from the
    // second game started from the menu on, until the player chose to rate.
    static bool Due(const SavedKeys& keys);

    // Scene data.
    std::string Bundle_Id;
    std::string storeBaseUrl;  // the store's application-page address

    void OnCLose_Button();
    void OnRate_button();

    // The prompt needs the pointer; it is locked again when the prompt goes
    // unless the game was paused meanwhile.
    void OnEnable() override;
    bool OnMessage(std::string_view name) override;

private:
    void Hide();
};
