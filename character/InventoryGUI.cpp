/*
 * Draws the block grid in a window while `show` is set, and the builder's chosen block in a HUD
 * slot otherwise. Update flips `show`, and OnGUI reads it on each pass. The layout is pure
 * arithmetic on the safe area and scale: WindowArea leaves room for the HUD, Columns divides its
 * width, and WindowRect sizes and centres the window. OnGUI must store `columns_` before it calls
 * Gui::Window, because the window's callback draws its rows with that count.
 */
#include "character/InventoryGUI.h"

#include <algorithm>

#include "character/Builder.h"
#include "engine/Engine.h"
#include "ui/Gui.h"
#include "world/BlockSet.h"
#include "world/Map.h"

namespace {
constexpr float CELL_MARGIN = 5.0f;  // layout units
constexpr float MARGIN_UNITS = 8.0f;
constexpr float WINDOW_PADDING_UNITS = 24.0f;  // frame, spacing and the scroll bar
constexpr float WINDOW_TITLE_UNITS = 24.0f;
// The slot's place at the HUD column's right edge, in layout units.
constexpr float SLOT_RIGHT_UNITS = 8.0f;
constexpr float SLOT_TOP_UNITS = 100.0f;
constexpr glm::vec4 SELECTED_FILL{1.0f, 0.86f, 0.2f, 0.35f};
constexpr glm::vec4 SELECTED_FRAME{1.0f, 0.9f, 0.3f, 1.0f};
constexpr float SELECTED_THICKNESS = 3.0f;
}  // namespace

void InventoryGUI::Start() {
    // In Start, not Awake: the map finds its block set when it wakes.
    if (Map* map = scene().FindObjectOfType<Map>())
        if (BlockSet* set = map->GetBlockSet()) blockSet = set->ref<BlockSet>();
    if (Builder* b = scene().FindObjectOfType<Builder>()) builder = b->ref<Builder>();
}

void InventoryGUI::Update() {
    Input& input = engine().input;
    const bool paused = engine().time.IsPaused();
    // One panel at a time has the pointer: E opens nothing over another
    // panel (the bag's list), whose buttons would lose the pointer.
    const bool otherPanel = !show && input.panelShown();
    // While this window is open `otherPanel` is false, so its own ShowPanel call does not stop E
    // from closing it.
    if (input.GetKeyDown(Key::E) && !paused && !otherPanel) {
        show = !show;
        input.cursorVisible = show;
        input.cursorLocked = !show;
    }
    if (paused) show = false;
}

GuiRect InventoryGUI::WindowArea(const GuiRect& safe, float scale) {
    const float top = safe.y + TOP_UNITS * scale;
    if (safe.width > safe.height) {
        const float right = safe.max().x - HUD_COLUMN_WIDTH_UNITS * scale;
        // Kept at zero or more, for a screen narrower than the HUD column.
        return {safe.x, top, std::max(0.0f, right - safe.x), safe.max().y - top};
    }
    // The lower of the two limits wins: at scale 1 with the safe area at y 0, the pads end at 68
    // and the column at 188, so the window's area starts at 188.
    const float below = std::max(top, safe.y + HUD_COLUMN_HEIGHT_UNITS * scale);
    return {safe.x, below, safe.width, safe.max().y - below};
}

int InventoryGUI::Columns(const GuiRect& safe, float scale) {
    const GuiRect area = WindowArea(safe, scale);
    // In layout units, so the count does not depend on the scale. A tall area 400 wide leaves 400
    // - 16 - 24 = 360, which is 6 cells of 56; a wide one of 800 loses 216 to the HUD first and
    // leaves 544, which is 9 cells, cut to 8.
    const float room = area.width / scale - 2 * MARGIN_UNITS - WINDOW_PADDING_UNITS;
    return std::clamp(int(room / CELL_UNITS), MIN_COLUMNS, MAX_COLUMNS);
}

GuiRect InventoryGUI::WindowRect(const GuiRect& safe, float scale, int blocks) {
    const GuiRect area = WindowArea(safe, scale);
    const int columns = Columns(safe, scale);
    // Rounds up, so 17 blocks in 8 columns take 3 rows. With no blocks the window still keeps the
    // height of one row.
    const int rows = std::max(1, (blocks + columns - 1) / columns);
    const float margin = MARGIN_UNITS * scale;
    // The area's width wins when even the minimum of four columns does not fit.
    const float w = std::min(area.width - 2 * margin,
                             (float(columns) * CELL_UNITS + WINDOW_PADDING_UNITS) * scale);
    const float room = area.max().y - margin - area.y;
    // Rows beyond the room are reached through the scroll view.
    const float h = std::min(
        room, (float(rows) * CELL_UNITS + WINDOW_TITLE_UNITS + WINDOW_PADDING_UNITS) * scale);
    // `room` already leaves out the bottom margin, so a window of full height starts at the area's
    // top and ends one margin above its bottom.
    return {area.x + (area.width - w) / 2, area.y + (room - h) / 2, w, h};
}

GuiRect InventoryGUI::SlotRect(const GuiRect& safe, float scale) {
    const float size = SLOT_UNITS * scale;
    return {safe.max().x - (SLOT_RIGHT_UNITS + SLOT_UNITS) * scale, safe.y + SLOT_TOP_UNITS * scale,
            size, size};
}

void InventoryGUI::OnGUI() {
    if (!show) {
        DrawSlot();
        return;
    }
    engine().input.ShowPanel();
    const GuiRect safe = Gui::SafeArea();
    const float scale = Gui::Scale();
    const BlockSet* set = blockSet.get();
    columns_ = Columns(safe, scale);
    // Without a block set the window opens at its one-row size, and DoInventoryWindow leaves it
    // empty.
    const GuiRect rect = WindowRect(safe, scale, set ? set->GetCount() : 0);
    engine().input.AddUiHitRect({rect.x, rect.y, rect.width, rect.height}, "Inventory");
    // The chosen block's name in the title: what a tap picked, on a touch screen too.
    const Builder* b = builder.get();
    const std::string title = b && b->selectedBlock ? "Inventory - " + b->selectedBlock->GetName()
                                                    : std::string("Inventory");
    Gui::Window(0, rect, title, [this](int id) { DoInventoryWindow(id); });
}

void InventoryGUI::DrawSlot() const {
    // Only over the running game: not behind the pause panel.
    if (engine().time.IsPaused()) return;
    const Builder* b = builder.get();
    if (!b) return;
    const float s = Gui::Scale();
    const GuiRect r = SlotRect(Gui::SafeArea(), s);
    Gui::FillRect(r, {0.04f, 0.06f, 0.1f, 0.6f}, 4 * s);
    Gui::FrameRect(r, {1, 1, 1, 0.7f}, 2 * s, 4 * s);
    if (const Block* block = b->selectedBlock) block->DrawPreview(r.Shrunk(12 * s, 12 * s));
}

void InventoryGUI::DoInventoryWindow(int) {
    Builder* b = builder.get();
    const BlockSet* set = blockSet.get();
    if (!b || !set) return;
    // Without a click this gives back the block passed in, so the assignment changes nothing.
    b->selectedBlock =
        DrawInventory(*set, scrollPosition, b->selectedBlock, columns_, &engine().input);
}

const Block* InventoryGUI::DrawInventory(const BlockSet& blockSet, glm::vec2& scrollPosition,
                                         const Block* selected, int columns, Input* hits) {
    Gui::BeginScrollView(scrollPosition);
    // `columns` must be above zero, or `i` would never advance; Columns gives at least four.
    for (int i = 0; i < blockSet.GetCount(); i += columns) {
        Gui::BeginHorizontal(columns);
        for (int j = 0; j < columns; ++j) {
            const Block* block = blockSet.GetBlock(i + j);  // none past the end
            const bool mark = selected && block == selected;
            // The clicked cell has already been drawn with its old mark, so its frame appears on
            // the next pass.
            if (DrawBlock(block, mark, hits)) selected = block;
        }
        Gui::EndHorizontal();
    }
    Gui::EndScrollView();
    return selected;
}

bool InventoryGUI::DrawBlock(const Block* block, bool selected, Input* hits) {
    // Taken even for a null block, so the empty cells of the last row keep their places in the
    // layout.
    GuiRect r = Gui::GetAspectRect(1.0f);
    const float s = Gui::Scale();
    // Lit up and framed brighter than any tile's own border.
    if (selected) {
        Gui::FillRect(r, SELECTED_FILL, 4 * s);
        Gui::FrameRect(r, SELECTED_FRAME, SELECTED_THICKNESS * s, 4 * s);
    }
    const float margin = CELL_MARGIN * s;
    r = r.Shrunk(margin, margin);
    // Registered after the shrink, so the rectangle covers the picture and not the margin around
    // it.
    if (hits && block) hits->AddUiHitRect({r.x, r.y, r.width, r.height}, block->GetName());
    // DrawPreview both draws the picture and reports the click, so it has to run on every pass.
    const bool clicked = block && block->DrawPreview(r);
    if (block && Gui::Hovered(r)) Gui::Tooltip(block->GetName());
    return clicked;
}
