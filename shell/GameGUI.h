#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "ui/Gui.h"

// The crosshair: an outlined cross in the middle of the screen while the game
// runs and no panel is up.
class GameGUI : public Component {
public:
    // A rectangle of the given size centred on the screen.
    static GuiRect CrosshairRect(glm::vec2 screen, glm::vec2 size);

    void OnPause() { SetEnabled(false); }
    void OnResume() { SetEnabled(true); }

    void OnGUI() override;
    bool OnMessage(std::string_view name) override;
    // Whether the last GUI frame drew the crosshair.
    bool shown() const { return shown_ && enabled(); }

private:
    bool shown_ = false;
};
