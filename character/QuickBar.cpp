/*
 * Keeps a row of blocks in step with the builder's selected block, in both directions. Select
 * hands the active slot's block to the builder, and Update copies the builder's block back into
 * the active slot, which is how a pick made elsewhere lands in the row. OnGUI lays the row out
 * anew each time it draws, and the number of slots that fit then limits what Select accepts.
 */
#include "character/QuickBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "character/Builder.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "world/BlockSet.h"
#include "world/Map.h"

namespace {
constexpr float GAP_UNITS = 4.0f;
constexpr float MARGIN_UNITS = 8.0f;
constexpr glm::vec4 SLOT_FILL{0.04f, 0.06f, 0.1f, 0.65f};
constexpr glm::vec4 SLOT_FRAME{1, 1, 1, 0.45f};
// Brighter than any tile, and thick enough to see at a glance.
constexpr glm::vec4 ACTIVE_FRAME{1.0f, 0.86f, 0.2f, 1.0f};
constexpr float ACTIVE_THICKNESS = 3.0f, FRAME_THICKNESS = 1.5f;
constexpr float PREVIEW_INSET_UNITS = 9.0f;
constexpr float NUMBER_INSET_UNITS = 3.0f;

// A row of n slots has only n - 1 gaps, so one gap is added to the width before dividing. With
// slots of 40 and gaps of 4, five need 216: (216 + 4) / 44 is exactly 5.
int Fits(float width, float slot, float gap) {
    return int(std::floor((width + gap) / (slot + gap)));
}

// Centres the row between left and right: five such slots between 0 and 300 take 216 and start at
// 42.
std::vector<GuiRect> Row(float left, float right, float y, int n, float slot, float gap) {
    const float width = float(n) * slot + float(n - 1) * gap;
    float x = (left + right - width) / 2;
    std::vector<GuiRect> out;
    for (int i = 0; i < n; ++i, x += slot + gap) out.push_back({x, y, slot, slot});
    return out;
}
}  // namespace

std::vector<GuiRect> QuickBar::Layout(const GuiRect& safe, float scale,
                                      const std::vector<TouchControls::Circle>& pads) {
    const float slot = SLOT_UNITS * scale, gap = GAP_UNITS * scale, margin = MARGIN_UNITS * scale;
    const float bottom = safe.max().y - margin - slot;
    // Along the bottom: between the pads that reach down into the row.
    float left = safe.x + margin, right = safe.max().x - margin, top = safe.max().y;
    for (const TouchControls::Circle& c : pads) {
        if (c.center.y < safe.center().y) continue;  // the top corners' pads
        // Screen y grows downwards, so the smallest value is the highest pad edge. It is taken
        // before the next test because the fallback row must clear even pads that end above the
        // bottom row.
        top = std::min(top, c.center.y - c.radius);
        if (c.center.y + c.radius < bottom) continue;
        if (c.center.x < safe.center().x)
            left = std::max(left, c.center.x + c.radius + margin);
        else
            right = std::min(right, c.center.x - c.radius - margin);
    }
    // The pads may leave a negative width here, which also fails the minimum and leads to the
    // fallback.
    if (int n = std::min(MAX_SLOTS, Fits(right - left, slot, gap)); n >= MIN_SLOTS)
        return Row(left, right, bottom, n, slot, gap);
    // Too narrow there: a full row just above the pads.
    const float y = top - margin - slot;
    // Above the pads the whole width is free again, so the narrowed limits are dropped. At least
    // one slot is returned, even where none fits.
    left = safe.x + margin;
    right = safe.max().x - margin;
    const int n = std::clamp(Fits(right - left, slot, gap), 1, MAX_SLOTS);
    return Row(left, right, y, n, slot, gap);
}

void QuickBar::Start() {
    if (Builder* b = scene().FindObjectOfType<Builder>()) builder = b->ref<Builder>();
    const Map* map = scene().FindObjectOfType<Map>();
    const BlockSet* set = map ? map->GetBlockSet() : nullptr;
    size_t filled = 0;
    // Fluids and null entries are skipped without leaving holes in the row. Without a map or block
    // set the slots stay null.
    for (int i = 0; set && i < set->GetCount() && filled < slots.size(); ++i)
        if (const Block* block = set->GetBlock(i); block && block->GetKind() != Block::Kind::Fluid)
            slots[filled++] = block;
    Builder* b = builder.get();
    // The builder's first choice heads the row.
    if (b && b->selectedBlock && slots[0] != b->selectedBlock) slots[0] = b->selectedBlock;
    Select(0);
}

void QuickBar::Select(int slot) {
    // Slots beyond the last drawn row are refused, so key 9 does nothing while seven are shown.
    // Before the first drawing all nine count as shown.
    if (slot < 0 || slot >= std::min(shown_, MAX_SLOTS)) return;
    active = slot;
    if (Builder* b = builder.get(); b && slots[size_t(slot)])
        b->selectedBlock = slots[size_t(slot)];
}

void QuickBar::Update() {
    const Input& input = engine().input;
    if (engine().time.IsPaused()) return;
    // Keys come before the copy below: Select has then already changed the builder's block, and
    // the copy does not put the old block into the newly chosen slot.
    for (int i = 0; i < MAX_SLOTS; ++i)
        if (input.GetKeyDown(Key(int(Key::Digit1) + i))) Select(i);
    // A pick in the inventory fills the chosen slot.
    if (const Builder* b = builder.get(); b && b->selectedBlock)
        slots[size_t(active)] = b->selectedBlock;
}

void QuickBar::OnGUI() {
    // Only the rectangles are cleared while the row is hidden; shown_ keeps its last count for
    // Select.
    drawn_.clear();
    Input& input = engine().input;
    if (engine().time.IsPaused() || input.panelShown()) return;
    std::vector<TouchControls::Circle> pads;
    if (input.touchControlsShown)
        if (const TouchControls* controls = scene().FindObjectOfType<TouchControls>()) {
            const TouchControls::Layout l = controls->CurrentLayout(Gui::ScreenSize());
            pads.assign(l.pads.begin(), l.pads.end());
            pads.push_back(l.stick);
        }
    const float s = Gui::Scale();
    drawn_ = Layout(Gui::SafeArea(), s, pads);
    shown_ = int(drawn_.size());
    // A narrower layout can drop the active slot, for example slot 8 when six remain, so the
    // choice returns to the first.
    if (active >= shown_) Select(0);
    // Taps choose a slot; a locked pointer's clicks belong to the world.
    const bool pointerFree = !input.cursorLocked || input.touchControlsShown;
    for (size_t i = 0; i < drawn_.size(); ++i) {
        const GuiRect& r = drawn_[i];
        const bool on = int(i) == active;
        Gui::FillRect(r, on ? SLOT_FILL + glm::vec4(0.1f, 0.1f, 0.1f, 0.1f) : SLOT_FILL, 4 * s);
        const float inset = PREVIEW_INSET_UNITS * s;
        if (const Block* block = slots[i]) block->DrawPreview(r.Shrunk(inset, inset));
        Gui::FrameRect(r, on ? ACTIVE_FRAME : SLOT_FRAME,
                       (on ? ACTIVE_THICKNESS : FRAME_THICKNESS) * s, 4 * s);
        const std::string number = std::to_string(i + 1);
        Gui::Label({r.x + NUMBER_INSET_UNITS * s, r.y, 0, 0}, number,
                   on ? ACTIVE_FRAME : glm::vec4(1, 1, 1, 0.8f));
        const std::string name = "QuickSlot" + number;
        input.AddUiHitRect({r.x, r.y, r.width, r.height}, name);
        if (pointerFree && Gui::MouseDownIn(r)) Select(int(i));
    }
}
