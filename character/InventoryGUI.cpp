#include "character/InventoryGUI.h"

#include "character/Builder.h"
#include "platform/Engine.h"
#include "platform/Gui.h"
#include "world/BlockSet.h"
#include "world/Map.h"

namespace {
constexpr float kPausedTimeScale = 0.1f;  // at or below: the game is paused
constexpr float kCellMargin = 5.0f;
}  // namespace

void InventoryGUI::Start() {
    // In Start, not Awake: the map finds its block set when it wakes.
    if (Map* map = scene().FindObjectOfType<Map>())
        if (BlockSet* set = map->GetBlockSet()) blockSet = set->ref<BlockSet>();
    if (Builder* b = scene().FindObjectOfType<Builder>()) builder = b->ref<Builder>();
}

void InventoryGUI::Update() {
    Input& input = engine().input;
    const double timeScale = engine().time.timeScale;
    if (input.GetKeyDown(Key::E) && timeScale > kPausedTimeScale) {
        show = !show;
        input.cursorVisible = show;
        input.cursorLocked = !show;
    }
    if (timeScale <= kPausedTimeScale) show = false;
}

void InventoryGUI::OnGUI() {
    if (!show) return;
    const glm::vec2 screen = Gui::ScreenSize();
    const float w = screen.x * 0.5f, h = screen.y * 0.6f;
    const GuiRect rect{(screen.x - w) / 2, (screen.y - h) / 2, w, h};
    Gui::Window(0, rect, "Inventory", [this](int id) { DoInventoryWindow(id); });
}

void InventoryGUI::DoInventoryWindow(int) {
    Builder* b = builder.get();
    const BlockSet* set = blockSet.get();
    if (!b || !set) return;
    b->selectedBlock = DrawInventory(*set, scrollPosition, b->selectedBlock);
}

const Block* InventoryGUI::DrawInventory(const BlockSet& blockSet, glm::vec2& scrollPosition,
                                         const Block* selected) {
    Gui::BeginScrollView(scrollPosition);
    for (int i = 0; i < blockSet.GetCount(); i += kColumns) {
        Gui::BeginHorizontal(kColumns);
        for (int j = 0; j < kColumns; ++j) {
            const Block* block = blockSet.GetBlock(i + j);  // none past the end
            const bool mark = selected && block == selected;
            if (DrawBlock(block, mark)) selected = block;
        }
        Gui::EndHorizontal();
    }
    Gui::EndScrollView();
    return selected;
}

bool InventoryGUI::DrawBlock(const Block* block, bool selected) {
    GuiRect r = Gui::GetAspectRect(1.0f);
    if (selected) Gui::Box(r);
    r = r.Shrunk(kCellMargin, kCellMargin);
    return block && block->DrawPreview(r);
}
