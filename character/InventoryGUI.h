#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/Gui.h"

class Block;
class BlockSet;
class Builder;
class Input;

// The block chooser: E opens and closes a window showing every block type
// as a grid of pictures; a click selects the builder's block. While closed,
// a slot in the HUD shows the selected block (empty while none is).
class InventoryGUI : public Component {
public:
    static constexpr int MAX_COLUMNS = 8;
    static constexpr int MIN_COLUMNS = 4;
    static constexpr float CELL_UNITS = 56.0f;  // thumb-sized cells
    // Below the top-left touch pads, so they stay reachable.
    static constexpr float TOP_UNITS = 68.0f;
    static constexpr float SLOT_UNITS = 48.0f;
    // The HUD's right-hand column (energy, balls, bag, this slot, hints):
    // the window keeps clear of it, beside it on a wide screen, under it on
    // a tall one.
    static constexpr float HUD_COLUMN_WIDTH_UNITS = 216.0f;
    static constexpr float HUD_COLUMN_HEIGHT_UNITS = 188.0f;

    Ref<BlockSet> blockSet;
    Ref<Builder> builder;
    bool show = false;
    glm::vec2 scrollPosition{0.0f};

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // The window for `blocks` block types inside the safe area, at `scale`,
    // and the columns of pictures it holds.
    static GuiRect WindowRect(const GuiRect& safe, float scale, int blocks);
    static int Columns(const GuiRect& safe, float scale);
    // The part of the safe area the window may take.
    static GuiRect WindowArea(const GuiRect& safe, float scale);
    // The selected-block slot: the right-hand end of the HUD's second row.
    static GuiRect SlotRect(const GuiRect& safe, float scale);

    void DoInventoryWindow(int windowID);
    // Rows of pictures in a scroll view; returns the selection after this pass's clicks.
    // With `hits`, each picture is a UI rectangle named after its block.
    static const Block* DrawInventory(const BlockSet& blockSet, glm::vec2& scrollPosition,
                                      const Block* selected, int columns = MAX_COLUMNS,
                                      Input* hits = nullptr);
    // One square cell, framed when selected; true when its picture was clicked.
    static bool DrawBlock(const Block* block, bool selected, Input* hits = nullptr);

private:
    void DrawSlot() const;
    int columns_ = MAX_COLUMNS;
};
