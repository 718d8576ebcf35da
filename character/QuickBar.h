#pragma once
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/Gui.h"
#include "ui/TouchControls.h"

class Block;
class Builder;

// A row of quick slots for the blocks a player builds with most: keys 1 to 9
// or a tap choose the slot, and the builder places its block. A block picked
// in the inventory goes into the chosen slot. The row keeps to the bottom
// of the screen between the touch pads, or above them where the gap is too
// narrow, with as many slots (5 to 9) as there is room for.
class QuickBar : public Component {
public:
    static constexpr int MAX_SLOTS = 9;
    static constexpr int MIN_SLOTS = 5;
    static constexpr float SLOT_UNITS = 40.0f;

    std::array<const Block*, MAX_SLOTS> slots{};
    int active = 0;
    Ref<Builder> builder;

    // The slots' rectangles in `safe` at `scale`, clear of `pads` (the
    // touch controls drawn, none on a desktop).
    static std::vector<GuiRect> Layout(const GuiRect& safe, float scale,
                                       const std::vector<TouchControls::Circle>& pads);
    // The slots as last drawn; empty while the row is hidden (paused, a panel up).
    const std::vector<GuiRect>& drawn() const { return drawn_; }
    // Chooses a slot shown, and its block for the builder.
    void Select(int slot);

    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    std::vector<GuiRect> drawn_;
    int shown_ = MAX_SLOTS;
};
