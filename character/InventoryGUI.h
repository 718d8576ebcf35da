#pragma once
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Ref.h"

class Block;
class BlockSet;
class Builder;

// The block chooser: E opens and closes a window showing every block type
// as a grid of pictures; a click selects the builder's block.
class InventoryGUI : public Component {
public:
    static constexpr int kColumns = 8;

    Ref<BlockSet> blockSet;
    Ref<Builder> builder;
    bool show = false;
    glm::vec2 scrollPosition{0.0f};

    void Start() override;
    void Update() override;
    void OnGUI() override;

    void DoInventoryWindow(int windowID);
    // Rows of eight pictures in a scroll view; returns the selection after this pass's clicks.
    static const Block* DrawInventory(const BlockSet& blockSet, glm::vec2& scrollPosition,
                                      const Block* selected);
    // One square cell, framed when selected; true when its picture was clicked.
    static bool DrawBlock(const Block* block, bool selected);
};
