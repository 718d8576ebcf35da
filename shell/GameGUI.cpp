#include "shell/GameGUI.h"

#include "engine/Engine.h"
#include "shell/PauseMessages.h"

namespace {
// Layout units: arms of the cross, and its dark outline round them.
constexpr float CROSS_SIZE = 22.0f;
constexpr float CROSS_GAP = 3.0f;
constexpr float CROSS_WIDTH = 2.0f;
constexpr float OUTLINE = 1.5f;
}  // namespace

GuiRect GameGUI::CrosshairRect(glm::vec2 screen, glm::vec2 size) {
    return {screen.x / 2 - size.x / 2, screen.y / 2 - size.y / 2, size.x, size.y};
}

void GameGUI::OnGUI() {
    // A modal panel (rating prompt, offer, bag list, inventory, an ad) has the
    // player's attention; a crosshair over it would aim at nothing.
    shown_ = !engine().input.panelShown();
    if (!shown_) return;
    // White arms over a dark outline read on sky, sand and snow alike; the
    // gap leaves the aimed-at block edge visible.
    const float s = Gui::Scale();
    const GuiRect r = CrosshairRect(Gui::ScreenSize(), glm::vec2(CROSS_SIZE * s));
    const glm::vec2 c = r.center();
    const float arm = r.width / 2, gap = CROSS_GAP * s;
    const glm::vec2 dirs[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int pass = 0; pass < 2; ++pass) {
        const bool outline = pass == 0;
        const float grow = outline ? OUTLINE * s : 0.0f;
        const float width = CROSS_WIDTH * s + 2 * grow;
        const glm::vec4 color = outline ? glm::vec4(0, 0, 0, 0.75f) : glm::vec4(1, 1, 1, 0.95f);
        for (glm::vec2 d : dirs)
            Gui::Line(c + d * (gap - grow), c + d * (arm + grow), color, width);
    }
}

bool GameGUI::OnMessage(std::string_view name) { return HandlePauseMessage(name, *this); }
