/*
 * Drives GUI layout, mouse presses and visibility callbacks through whole engine frames on the
 * headless backend. The GUI tests share a fixture whose scene holds one probe component; a test
 * gives it a lambda, runs a frame, and checks what the lambda wrote into the test's locals. Input
 * has to be set before the frame that should see it. The visibility test builds its own scene and
 * counts callbacks while the camera turns.
 */
#include <functional>

#include <gtest/gtest.h>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "ui/Gui.h"

namespace {

// A component whose OnGUI is whatever the test needs.
struct GuiProbe : Component {
    // Empty until a test sets it, and OnGUI checks for that because calling an empty std::function
    // throws. The lambdas capture test locals by reference, so no frame may run after those locals
    // are gone.
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

struct HeadlessFixture : testing::Test {
    Engine engine;
    HeadlessBackend backend;
    GuiProbe* probe = nullptr;
    HeadlessFixture() {
        engine.log.SetEcho(false);
        engine.SetBackend(&backend);
        // The builder sets probe when the scene is created, so it can be used only after
        // LoadScene. The scene owns the component; this is a plain pointer to it.
        engine.RegisterScene(
            "T", [this](Scene& s) { probe = &s.CreateObject("probe").AddComponent<GuiProbe>(); });
        engine.LoadScene("T");
    }
    void Frame() { engine.Frame(1.0 / 60); }
};

TEST_F(HeadlessFixture, RunsImGuiFramesOnTheFixedScreen) {
    glm::vec2 screen;
    probe->draw = [&] { screen = Gui::ScreenSize(); };
    Frame();
    EXPECT_EQ(screen, glm::vec2(1280, 720));
    EXPECT_EQ(backend.screenSize(), glm::ivec2(1280, 720));
}

TEST_F(HeadlessFixture, InventoryLikeGridReportsTheClickedCell) {
    // Eight square cells per row in a scroll view of a centred window, as
    // the block inventory lays them out; a click lands on exactly one cell.
    std::vector<GuiRect> cells;
    int clicked = -1;
    glm::vec2 scroll(0);
    probe->draw = [&] {
        // Start afresh on each call, so the list holds one pass of 2 rows by 8 cells and the index
        // matches row * 8 + j.
        cells.clear();
        GuiRect r{320, 144, 640, 432};
        Gui::Window(0, r, "Inventory", [&](int) {
            Gui::BeginScrollView(scroll);
            for (int row = 0; row < 2; ++row) {
                Gui::BeginHorizontal(8);
                for (int j = 0; j < 8; ++j) {
                    GuiRect c = Gui::GetAspectRect(1);
                    cells.push_back(c);
                    // The press area is smaller than the cell, which leaves a gap between
                    // neighbours where a press picks neither.
                    if (Gui::MouseDownIn(c.Shrunk(5, 5))) clicked = row * 8 + j;
                }
                Gui::EndHorizontal();
            }
            Gui::EndScrollView();
        });
    };
    // The first frame has no button down: it only yields the cell rectangles that the click below
    // aims at.
    Frame();
    ASSERT_EQ(cells.size(), 16u);
    for (int j = 1; j < 8; ++j) {
        EXPECT_GT(cells[j].x, cells[j - 1].x);
        EXPECT_FLOAT_EQ(cells[j].y, cells[0].y);
        EXPECT_FLOAT_EQ(cells[j].width, cells[j].height);
    }
    EXPECT_GT(cells[8].y, cells[0].y);
    // The window starts at 320 and is 640 wide, so its right edge is at 960 and the whole row must
    // fit before it.
    EXPECT_LT(cells[7].max().x, 960.0f);
    EXPECT_EQ(clicked, -1);

    // Cell 10 is the third in the second row: 1 * 8 + 2.
    engine.input.mousePosition = cells[10].center();
    engine.input.SetMouseButton(0, true);
    Frame();
    EXPECT_EQ(clicked, 10);
    // Reset by hand, since the lambda writes this only on a press and would otherwise leave the 10
    // standing.
    clicked = -1;
    Frame();  // still held: no new press
    EXPECT_EQ(clicked, -1);
}

TEST_F(HeadlessFixture, ClickOutsideWindowsIsNotTakenByAWindowBehindIt) {
    bool screenHit = false;
    probe->draw = [&] { screenHit = Gui::MouseDownIn({0, 0, 100, 100}); };
    engine.input.mousePosition = {50, 50};
    engine.input.SetMouseButton(0, true);
    Frame();
    EXPECT_TRUE(screenHit);
}

// A unit cube mesh at `pos`, drawn by a mesh renderer.
GameObject& Cube(Scene& s, glm::vec3 pos) {
    GameObject& o = s.CreateObject("cube");
    o.transform().localPosition = pos;
    auto& f = o.AddComponent<MeshFilter>();
    f.mesh = std::make_unique<Mesh>();
    // One triangle is enough: its corners reach from -0.5 to 0.5 on every axis, so its bounds are
    // those of a full unit cube.
    std::vector<glm::vec3> v = {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
    f.mesh->SetVertices(v);
    f.mesh->SetSubMeshCount(1);
    f.mesh->SetTriangles(std::vector<int>{0, 1, 2}, 0);
    o.AddComponent<MeshRenderer>();
    return o;
}

// Counts changes of visibility rather than frames in view, so a repeated callback shows up as a
// count above 1.
struct VisibilityLog : Component {
    int visible = 0, invisible = 0;
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
};

TEST(HeadlessVisibility, CallbacksFollowTheCameraView) {
    Engine engine;
    HeadlessBackend backend;
    engine.SetBackend(&backend);
    VisibilityLog *ahead = nullptr, *behind = nullptr;
    GameObject* cam = nullptr;
    engine.RegisterScene("V", [&](Scene& s) {
        cam = &s.CreateObject("cam");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        ahead = &Cube(s, {0, 0, 10}).AddComponent<VisibilityLog>();  // +z is forward
        behind = &Cube(s, {0, 0, -10}).AddComponent<VisibilityLog>();
    });
    engine.LoadScene("V");
    engine.Frame(1.0 / 60);
    EXPECT_EQ(ahead->visible, 1);
    EXPECT_EQ(behind->visible, 0);
    EXPECT_TRUE(ahead->gameObject().GetComponent<MeshRenderer>()->isVisible);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(ahead->visible, 1) << "no repeat while it stays in view";

    // Half a turn about the vertical axis swaps the two cubes: the one at z 10 leaves the view and
    // the one at z -10 enters it.
    cam->transform().localRotation = EulerDegrees(0, 180, 0);  // turn round
    engine.Frame(1.0 / 60);
    EXPECT_EQ(ahead->invisible, 1);
    EXPECT_EQ(behind->visible, 1);

    // This cube has been in view since the turn, so switching it off is the only reason for it to
    // leave.
    behind->gameObject().SetActive(false);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(behind->invisible, 1) << "an object switched off leaves the view";
}

}  // namespace
