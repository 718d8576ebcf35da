/*
 * Tests the inventory window inside a running engine on a headless backend: E opens and closes it,
 * pausing closes it, and clicking a cell chooses the builder's block. The fixture builds a fresh
 * scene for each test and advances it frame by frame; a test passes Frame a function that alters
 * the input of that one frame. To learn where to click, CellRects draws the same layout through
 * GuiProbe and records the cells, so it is called before the window is opened.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/headless/HeadlessBackend.h"
#include "character/Builder.h"
#include "character/InventoryGUI.h"
#include "engine/Engine.h"
#include "mesh/ChunkMeshes.h"
#include "support/QuietConfig.h"
#include "ui/Gui.h"
#include "world/BlockSet.h"
#include "world/Map.h"

namespace {

// Draws whatever the test asks for from OnGUI.
struct GuiProbe : Component {
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

// Ten block types without pictures, a builder and the inventory window on a
// 1280 x 720 headless screen.
struct Inventory : testing::Test {
    Engine engine{QuietConfig()};
    HeadlessBackend backend;
    BlockSet* set = nullptr;
    Builder* builder = nullptr;
    InventoryGUI* inventory = nullptr;
    GuiProbe* probe = nullptr;
    std::function<void(Input&)> input;  // for the next frame only

    Inventory() {
        engine.SetBackend(&backend);
        engine.scene().Build([&] {
            GameObject& world = engine.scene().CreateObject("Map");
            set = &world.AddComponent<BlockSet>();
            auto atlas = std::make_shared<Atlas>();  // no material: no pictures
            set->SetAtlases({atlas});
            for (int i = 0; i < 10; ++i) {
                auto block = std::make_unique<Cube>();
                block->SetName("Block" + std::to_string(i));
                block->SetAtlas(atlas);
                set->Add(std::move(block));
            }
            world.AddComponent<Map>();
            world.AddComponent<ChunkMeshes>();
            GameObject& player = engine.scene().CreateObject("Player");
            builder = &player.AddComponent<Builder>();
            inventory = &player.AddComponent<InventoryGUI>();
            probe = &engine.scene().CreateObject("probe").AddComponent<GuiProbe>();
        });
        // E and the button are released before the frame's own input runs, and that input is then
        // dropped, so a press lasts one frame unless the next call asks for it again.
        engine.inputSource = [this](Input& in, int64_t) {
            in.SetKey(Key::E, false);
            in.SetMouseButton(0, false);
            if (input) input(in);
            input = nullptr;
        };
        Frame();
    }
    void Frame(std::function<void(Input&)> next = nullptr) {
        input = std::move(next);
        engine.Frame(1.0 / 60);
    }
    static void PressE(Input& in) { in.SetKey(Key::E, true); }

    // Where the window's cells lie: the same layout drawn by the probe while
    // the inventory is closed.
    std::vector<GuiRect> CellRects(int rows) {
        std::vector<GuiRect> cells;
        glm::vec2 scroll(0);
        probe->draw = [&] {
            // Should OnGUI run more than once in a frame, clearing keeps only the last pass, and
            // the count stays rows times columns.
            cells.clear();
            const GuiRect safe = Gui::SafeArea();
            const int columns = InventoryGUI::Columns(safe, Gui::Scale());
            const GuiRect window = InventoryGUI::WindowRect(safe, Gui::Scale(), set->GetCount());
            Gui::Window(0, window, "Inventory", [&](int) {
                Gui::BeginScrollView(scroll);
                for (int r = 0; r < rows; ++r) {
                    Gui::BeginHorizontal(columns);
                    // Cells are stored row by row, so cell j of row r has index r * columns + j:
                    // with eight columns, index 9 is row 1, cell 1.
                    for (int j = 0; j < columns; ++j) cells.push_back(Gui::GetAspectRect(1));
                    Gui::EndHorizontal();
                }
                Gui::EndScrollView();
            });
        };
        Frame();
        // The lambda holds references to this call's locals, so it must be dropped before they go,
        // or the next frame would write to a dead vector.
        probe->draw = nullptr;
        return cells;
    }
    // A frame with the button up first, so that the GUI sees a new press.
    void ClickAt(glm::vec2 p) {
        Frame();
        Frame([p](Input& in) {
            in.mousePosition = p;
            in.SetMouseButton(0, true);
        });
    }
};

TEST_F(Inventory, EOpensAndClosesTheWindowAndFreesThePointerMeanwhile) {
    EXPECT_FALSE(inventory->show);
    Frame(PressE);
    EXPECT_TRUE(inventory->show);
    EXPECT_TRUE(engine.input.cursorVisible);
    EXPECT_FALSE(engine.input.cursorLocked);
    Frame();
    EXPECT_TRUE(inventory->show) << "stays open while E is not pressed again";
    Frame(PressE);
    EXPECT_FALSE(inventory->show);
    EXPECT_FALSE(engine.input.cursorVisible);
    EXPECT_TRUE(engine.input.cursorLocked);
}

TEST_F(Inventory, PausingClosesItAndEDoesNothingWhilePaused) {
    Frame(PressE);
    ASSERT_TRUE(inventory->show);
    // The pause is a tiny scale rather than zero: a frame of 1/60 s then stands for less than two
    // microseconds of game time.
    engine.time.timeScale = 0.0001;
    Frame();
    EXPECT_FALSE(inventory->show);
    Frame(PressE);
    EXPECT_FALSE(inventory->show);
    engine.time.timeScale = 1;
    Frame();
    EXPECT_FALSE(inventory->show) << "resuming does not reopen it";
    Frame(PressE);
    EXPECT_TRUE(inventory->show);
}

TEST_F(Inventory, ClickingAPictureSelectsTheBuildersBlock) {
    const std::vector<GuiRect> cells = CellRects(2);  // ten blocks: two rows of eight
    ASSERT_EQ(cells.size(), 16u);
    Frame(PressE);
    ASSERT_TRUE(inventory->show);

    ClickAt(cells[9].center());  // second row, second cell
    EXPECT_EQ(builder->GetSelectedBlock(), set->GetBlock(9));
    // Ten blocks fill cells 0 to 9, so cells 10 to 15 are empty and the earlier choice of block 9
    // must stand.
    ClickAt(cells[12].center());  // padding past the last block
    EXPECT_EQ(builder->GetSelectedBlock(), set->GetBlock(9));
    ClickAt(cells[0].center());
    EXPECT_EQ(builder->GetSelectedBlock(), set->GetBlock(0));
    // One unit in from the cell's far corner. If the whole cell took clicks, this would select
    // block 7 instead of leaving block 0.
    ClickAt(cells[7].max() - glm::vec2(1, 1));  // inside the cell, outside its picture
    EXPECT_EQ(builder->GetSelectedBlock(), set->GetBlock(0));

    Frame(PressE);
    // With the window still open this click would select block 3.
    ClickAt(cells[3].center());  // closed: clicks there select nothing
    EXPECT_EQ(builder->GetSelectedBlock(), set->GetBlock(0));
}

}  // namespace
