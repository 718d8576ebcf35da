#include "shell/GameGUI.h"

#include "shell/PauseMessages.h"

GuiRect GameGUI::CrosshairRect(glm::vec2 screen, glm::vec2 labelSize) {
    return {screen.x / 2 - labelSize.x / 2, screen.y / 2 - labelSize.y / 2, labelSize.x,
            labelSize.y};
}

void GameGUI::OnGUI() {
    glm::vec2 size = Gui::CalcLabelSize("+");
    Gui::Label(CrosshairRect(Gui::ScreenSize(), size), "+");
}

bool GameGUI::OnMessage(std::string_view name) { return HandlePauseMessage(name, *this); }
