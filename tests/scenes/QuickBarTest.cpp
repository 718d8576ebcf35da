// The quick slots: filled with the first blocks at start, chosen with the
// number keys or a tap, refilled by a pick in the inventory, and laid out
// clear of the touch pads on every screen.
#include <gtest/gtest.h>

#include "character/Builder.h"
#include "character/QuickBar.h"
#include "scenes/SceneData.h"
#include "shell/ShellFixture.h"
#include "ui/UiScale.h"
#include "world/Block.h"

namespace {

// Runs the real game scene for a few frames so that the slots are filled before a test looks.
// Fatal assertions can't be used in a constructor, so the tests check both pointers themselves
// before using them.
struct Bar : testing::Test {
    ShellFixture f;
    QuickBar* bar = nullptr;
    Builder* builder = nullptr;
    Bar() {
        RegisterScenes(f.engine);
        f.engine.LoadScene("Game");
        f.Frames(3);
        bar = f.engine.scene().FindObjectOfType<QuickBar>();
        builder = f.engine.scene().FindObjectOfType<Builder>();
    }
};

TEST_F(Bar, StartsFilledWithTheBuildersBlockFirst) {
    ASSERT_TRUE(bar && builder);
    ASSERT_NE(builder->GetSelectedBlock(), nullptr) << "something to place from the start";
    EXPECT_EQ(bar->slots[0], builder->GetSelectedBlock());
    EXPECT_EQ(bar->active, 0);
    for (const Block* b : bar->slots) {
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->GetKind(), Block::Kind::Fluid);
    }
}

TEST_F(Bar, NumberKeysChooseTheSlotAndItsBlock) {
    ASSERT_TRUE(bar && builder);
    for (int slot : {4, 8, 0, 2}) {
        // Slots count from 0 and keys from Digit1, so slot 4 is Digit5. This needs the digit keys
        // to be consecutive in Key. The list ends on slot 2, which the paused check below expects
        // to stay active.
        f.Tap(Key(int(Key::Digit1) + slot));
        EXPECT_EQ(bar->active, slot);
        EXPECT_EQ(builder->GetSelectedBlock(), bar->slots[size_t(slot)]);
    }
    // While paused the keys choose nothing.
    f.Tap(Key::Escape);
    f.Tap(Key::Digit6);
    EXPECT_EQ(bar->active, 2);
}

TEST_F(Bar, APickInTheInventoryFillsTheChosenSlot) {
    ASSERT_TRUE(bar && builder);
    f.Tap(Key::Digit3);
    const Block* other = bar->slots[7];
    // The bar is not told of the pick: it has to notice on the next frame that the builder's block
    // changed. Slot 2 takes the block, and the choice must not jump to slot 7, which already holds
    // it.
    builder->SetSelectedBlock(other);  // as the inventory window does
    f.Frame();
    EXPECT_EQ(bar->slots[2], other);
    EXPECT_EQ(bar->active, 2);
}

TEST_F(Bar, ATapOnASlotChoosesIt) {
    ASSERT_TRUE(bar && builder);
    f.engine.input.touchControlsShown = true;
    // The rectangles come from the last drawing, so frames must pass after the touch controls
    // appear and may have moved the row.
    f.Frames(2);
    ASSERT_GE(bar->drawn().size(), size_t(QuickBar::MIN_SLOTS));
    const GuiRect slot = bar->drawn()[3];
    f.MouseClick(slot.center());
    EXPECT_EQ(bar->active, 3);
    EXPECT_EQ(builder->GetSelectedBlock(), bar->slots[3]);
}

// Pads in the row push it aside; where the gap is too narrow it goes up.
TEST(QuickBarLayout, KeepsClearOfThePadsAndMovesUpWhenTheGapIsNarrow) {
    // The 720x1280 screen comes three times: at density 1 the row fits between the pads, at
    // density 2 it has to go above them, and without touch it is back on the bottom edge.
    struct Case {
        glm::vec2 screen;
        float density;
        bool touch, leftHanded;
        bool bottom;  // on the bottom edge, else above the pads
    } cases[] = {
        {{1280, 720}, 1, false, false, true}, {{1280, 720}, 1, true, false, true},
        {{1280, 720}, 1, true, true, true},   {{480, 270}, 1, true, false, true},
        {{720, 1280}, 1, true, false, true},  {{720, 1280}, 2, true, false, false},
        {{1080, 2400}, 3, true, true, false}, {{720, 1280}, 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)) +
                     " at " + std::to_string(c.density) + (c.touch ? " touch" : "") +
                     (c.leftHanded ? " left" : ""));
        const GuiRect safe{0, 0, c.screen.x, c.screen.y};
        const float scale = UiScale::For(c.screen, c.density);
        std::vector<TouchControls::Circle> pads;
        if (c.touch) {
            const auto l = TouchControls::LayoutFor(safe, scale, {1.0f, 1.0f, c.leftHanded});
            pads.assign(l.pads.begin(), l.pads.end());
            pads.push_back(l.stick);
        }
        const std::vector<GuiRect> slots = QuickBar::Layout(safe, scale, pads);
        ASSERT_GE(slots.size(), size_t(QuickBar::MIN_SLOTS));
        ASSERT_LE(slots.size(), size_t(QuickBar::MAX_SLOTS));
        // Elsewhere the row may drop slots to fit, so just the two limits above are checked.
        if (!c.touch && c.screen.x > c.screen.y) {  // room for the whole row
            EXPECT_EQ(slots.size(), size_t(QuickBar::MAX_SLOTS));
        }
        for (const GuiRect& r : slots) {
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.max().x, c.screen.x);
            EXPECT_EQ(r.y, slots[0].y) << "one row";
            for (const TouchControls::Circle& p : pads) {
                // Clamping the pad's centre into the slot gives the slot's point nearest to it.
                // With a slot ending at x 150 and a pad centred level with it at x 170, the
                // distance is 20: a radius of 20 just touches and passes, 21 fails.
                const glm::vec2 nearest = glm::clamp(p.center, r.min(), r.max());
                EXPECT_GE(glm::distance(nearest, p.center), p.radius) << "a pad covers a slot";
            }
        }
        const float gapToBottom = c.screen.y - slots[0].max().y;
        // The limit grows with the scale: at scale 2, a row less than 40 pixels from the bottom
        // counts as being on the edge.
        EXPECT_EQ(gapToBottom < 20 * scale, c.bottom) << gapToBottom;
    }
}

}  // namespace
