#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "creatures/BattleRay.h"
#include "engine/CameraMatrices.h"
#include "engine/Component.h"
#include "ui/Gui.h"

// Shows what the battle ray did: a short beam from the player's hand toward
// where it ended, and brackets around the creature it picked while the
// companion heads for it. The reason a press did nothing is a HUD line of
// BattleRay's own.
class BattleRayView : public Component {
public:
    static constexpr double BEAM_SECONDS = 0.3;
    static constexpr double MARK_SECONDS = 1.5;

    // What to draw, in screen pixels.
    struct Picture {
        std::optional<std::pair<glm::vec2, glm::vec2>> beam;  // hand to the ray's end
        float beamAlpha = 0;
        std::optional<GuiRect> marker;  // around the picked creature
    };
    static Picture Compose(const BattleRay::RayShot& shot, double now, const CameraView& view,
                           float scale);

    void OnGUI() override;
};
