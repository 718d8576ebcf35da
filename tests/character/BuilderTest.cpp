#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "CharacterWorld.h"
#include "character/BlockCursor.h"
#include "character/Builder.h"
#include "engine/Camera.h"

namespace {

// A player with a builder and its camera 1.5 above the feet, standing on a
// stone floor two layers deep (y 3 and 4, top at 4.5) at the origin.
struct Building : testing::Test {
    CharacterWorld w{[](GameObject& o) {
        GameObject& cam = o.scene().CreateObject("cam", &o);
        cam.transform().localPosition = {0, 1.5f, 0};
        cam.AddComponent<Camera>();
        o.AddComponent<Builder>().cursorTemplate = BlockCursorTemplate();
    }};
    Builder& builder = *w.player->GetComponent<Builder>();
    Transform& camera = builder.cameraTrans->transform();
    std::function<void(Input&)> press;  // input for the next frame only

    Building() {
        w.Floor(3, -8, 8, -8, 8);
        w.Floor(4, -8, 8, -8, 8);
        w.SetFeet({0, 4.5f, 0});
        w.engine.inputSource = [this](Input& in, int64_t) {
            in.SetMouseButton(0, false);
            in.SetMouseButton(1, false);
            in.SetKey(Key::LeftControl, false);
            in.SetKey(Key::RightControl, false);
            if (press) press(in);
            press = nullptr;
        };
    }
    void Frame(std::function<void(Input&)> input = nullptr) {
        press = std::move(input);
        w.Step();
    }
    // Holds a mouse button down for `frames` frames of `dt`, then lets go
    // (pressed on a window of the UI with `onUi`).
    void Hold(int button, int frames, double dt, bool onUi = false) {
        auto keep = std::move(w.engine.inputSource);
        int left = frames;
        w.engine.inputSource = [&](Input& in, int64_t) {
            in.guiHoldsPointer = onUi;
            in.PressPointer(button, left-- > 0, {10, 10});
            in.guiHoldsPointer = false;
        };
        for (int i = 0; i <= frames; ++i) w.engine.Frame(dt);
        w.engine.inputSource = std::move(keep);
    }
    static void Remove(Input& in) { in.SetMouseButton(0, true); }
    static void Place(Input& in) { in.SetMouseButton(1, true); }
    const Block* At(int x, int y, int z) const { return w.map->GetBlock(x, y, z).block; }
    void Aim(glm::vec3 target) { camera.LookAt(target); }
    GameObject& Cursor() const { return *builder.cursor.get(); }
};

TEST_F(Building, LookingDownPointsAtTheFloorAndTheCellAboveIt) {
    Aim({0, 0, 0});
    EXPECT_EQ(builder.GetCursor(true), Vector3i(0, 4, 0));
    EXPECT_EQ(builder.GetCursor(false), Vector3i(0, 5, 0));
    Frame();
    ASSERT_TRUE(builder.cursor);
    EXPECT_TRUE(Cursor().activeSelf());
    EXPECT_EQ(Cursor().transform().position(), glm::vec3(0, 4, 0));
}

TEST_F(Building, GrazingRayNearAFaceEdgeStaysOnThatBlock) {
    // One step block on the floor, its top at 5.5 and its far edge at z 2.5;
    // the view skims the top and meets it 0.005 short of that edge, where a
    // step along the ray would leave the block.
    w.Put(w.stone, 0, 5, 2);
    const glm::vec3 eye = camera.position();  // (0, 6, 0)
    const glm::vec3 hit(0, 5.5f, 2.495f);
    Aim(eye + (hit - eye) * 4.0f);
    EXPECT_EQ(builder.GetCursor(true), Vector3i(0, 5, 2));
    EXPECT_EQ(builder.GetCursor(false), Vector3i(0, 6, 2));
    Frame(Remove);
    EXPECT_EQ(At(0, 5, 2), nullptr) << "the pointed block is removed";
}

TEST_F(Building, RemovingTakesThePointedBlockAndTheCursorMovesOn) {
    Aim({0, 0, 0});
    Frame(Remove);
    EXPECT_EQ(At(0, 4, 0), nullptr);
    EXPECT_EQ(At(0, 3, 0), w.stone);
    EXPECT_EQ(Cursor().transform().position(), glm::vec3(0, 3, 0)) << "already this frame";
    Frame(Remove);
    EXPECT_EQ(At(0, 3, 0), nullptr);
    EXPECT_FALSE(Cursor().activeSelf()) << "nothing left within reach";
    Frame(Remove);  // and a press with nothing pointed at does nothing
    EXPECT_EQ(At(0, 2, 0), nullptr);
}

TEST_F(Building, DiggingDownStopsAtTheWorldsBottomLayer) {
    // A shaft under the player down to the two lowest layers; the player
    // stands on each in turn and digs straight down.
    w.Put(nullptr, 0, 4, 0);
    w.Put(nullptr, 0, 3, 0);
    w.Put(w.stone, 0, 1, 0);
    w.Put(w.stone, 0, 0, 0);
    struct Case {
        float feet;
        int below;
        bool dug;
    };
    for (const Case c : {Case{1.5f, 1, true}, Case{0.5f, 0, false}}) {
        SCOPED_TRACE(c.below);
        w.SetFeet({0, c.feet, 0});
        Aim(w.Feet() - glm::vec3(0, 5, 0));
        Frame();
        EXPECT_EQ(Cursor().transform().position(), glm::vec3(0, float(c.below), 0));
        Frame(Remove);
        EXPECT_EQ(At(0, c.below, 0) == nullptr, c.dug)
            << "below the bottom layer the player would fall forever";
    }
}

TEST_F(Building, PausedClicksNeitherDigNorBuild) {
    builder.SetSelectedBlock(w.stone);
    Aim({2, 4.5f, 0});
    w.engine.time.timeScale = 0.0001;  // the pause panel takes the clicks
    Frame(Remove);
    Frame(Place);
    EXPECT_EQ(At(2, 4, 0), w.stone);
    EXPECT_EQ(At(2, 5, 0), nullptr);
    EXPECT_TRUE(Cursor().activeSelf());
    w.engine.time.timeScale = 1;
    Frame(Remove);
    EXPECT_EQ(At(2, 4, 0), nullptr);
}

TEST_F(Building, NeverPlacesIntoThePlayersCapsule) {
    builder.SetSelectedBlock(w.stone);
    Aim({0, 0, 0});  // the cell above the floor is where the player stands
    Frame(Place);
    EXPECT_EQ(At(0, 5, 0), nullptr);

    // Cells beside the player: placed only beyond the radius (0.35) of the
    // sphere centres. The target cell (1, 5, 0) starts at x 0.5.
    struct Case {
        float feetX;
        bool placed;
    };
    for (const Case c : {Case{0.3f, false}, Case{0.16f, false}, Case{0.14f, true}}) {
        w.Put(nullptr, 1, 5, 0);
        w.SetFeet({c.feetX, 4.5f, 0});
        Aim({1, 4.5f, 0});  // the top of the floor block (1, 4, 0)
        ASSERT_EQ(builder.GetCursor(false), Vector3i(1, 5, 0));
        Frame(Place);
        EXPECT_EQ(At(1, 5, 0) != nullptr, c.placed) << "feet at x " << c.feetX;
    }
}

TEST_F(Building, PlacedBlocksFaceThePlayer) {
    builder.SetSelectedBlock(w.stone);
    struct Case {
        float yaw;
        Vector3i target;
        BlockDirection dir;
    };
    const Case cases[] = {
        {0, {0, 5, 2}, BlockDirection::Z_MINUS},    // facing +z
        {90, {2, 5, 0}, BlockDirection::X_MINUS},   // facing +x
        {180, {0, 5, -2}, BlockDirection::Z_PLUS},  // facing -z
        {270, {-2, 5, 0}, BlockDirection::X_PLUS},  // facing -x
    };
    for (const Case& c : cases) {
        w.player->transform().localRotation = EulerDegrees(0, c.yaw, 0);
        Aim(glm::vec3(c.target) - glm::vec3(0, 0.5f, 0));
        Frame(Place);
        EXPECT_EQ(At(c.target.x, c.target.y, c.target.z), w.stone) << "yaw " << c.yaw;
        EXPECT_EQ(w.map->GetBlock(c.target).direction, c.dir) << "yaw " << c.yaw;
    }
}

TEST(BuilderDirection, NearestHorizontalDirectionTiesGoToZ) {
    struct Case {
        glm::vec3 dir;
        BlockDirection expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, BlockDirection::Z_PLUS},     {{0, 0, 1}, BlockDirection::Z_PLUS},
        {{0, 0, -1}, BlockDirection::Z_MINUS},   {{1, 0, 0}, BlockDirection::X_PLUS},
        {{-1, 0, 0}, BlockDirection::X_MINUS},   {{1, 0, 1}, BlockDirection::Z_PLUS},
        {{-1, 0, -1}, BlockDirection::Z_MINUS},  {{-1, 0, 1}, BlockDirection::Z_PLUS},
        {{1, 0, -0.5f}, BlockDirection::X_PLUS}, {{-0.2f, -9, 0.1f}, BlockDirection::X_MINUS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Builder::GetDirection(c.dir), c.expected)
            << c.dir.x << " " << c.dir.y << " " << c.dir.z;
}

// A wall block W three ahead at eye height with stone behind it.
struct WallAhead : Building {
    WallAhead() {
        w.Put(w.stone, 0, 6, 3);
        w.Put(w.stone, 0, 6, 4);
        Aim({0, 6, 3});
    }
};

TEST_F(WallAhead, RemoveAndPlaceInOneFrameReplacesTheBlock) {
    builder.SetSelectedBlock(w.plant);
    Frame([](Input& in) {
        Remove(in);
        Place(in);
    });
    // Removed first; the placing ray then meets the block behind.
    EXPECT_EQ(At(0, 6, 3), w.plant);
    EXPECT_EQ(At(0, 6, 4), w.stone);
    EXPECT_EQ(Cursor().transform().position(), glm::vec3(0, 6, 3)) << "the plant is pointable";
}

TEST_F(WallAhead, PlacingWithNothingSelectedEmptiesTheCellInFront) {
    Frame();                            // the builder starts with a block chosen...
    builder.SetSelectedBlock(nullptr);  // ...which a scene may clear
    w.Put(w.water, 0, 6, 2);            // looked through
    ASSERT_EQ(builder.GetCursor(true), Vector3i(0, 6, 3));
    Frame(Place);
    EXPECT_EQ(At(0, 6, 2), nullptr);
    EXPECT_EQ(At(0, 6, 3), w.stone);
}

TEST_F(WallAhead, ControlKeysLogTheLightInFrontOfAndInsideThePointedBlock) {
    w.map->GetSunLightmap().SetLight(12, Vector3i(0, 6, 2));
    w.map->GetLightmap().SetLight(7, Vector3i(0, 6, 2));
    w.map->GetSunLightmap().SetLight(3, Vector3i(0, 6, 3));
    w.map->GetLightmap().SetLight(9, Vector3i(0, 6, 3));
    Frame([](Input& in) { in.SetKey(Key::LeftControl, true); });
    ASSERT_FALSE(w.engine.log.ring().empty());
    EXPECT_EQ(w.engine.log.ring().back(), "Sun  12  Light 7");
    Frame([](Input& in) { in.SetKey(Key::RightControl, true); });
    EXPECT_EQ(w.engine.log.ring().back(), "Sun 3  Light 9");

    const size_t lines = w.engine.log.lineCount();
    Aim({0, 20, 3});  // the sky: nothing to report
    Frame([](Input& in) { in.SetKey(Key::LeftControl, true); });
    EXPECT_EQ(w.engine.log.lineCount(), lines);
}

TEST_F(WallAhead, CameraInsideABlockPointsBeyondItsFarFace) {
    w.Put(w.stone, 0, 6, 0);  // the camera's own cell
    Aim({0, 6, 3});
    EXPECT_EQ(builder.GetCursor(true), Vector3i(0, 6, 1));
    EXPECT_EQ(builder.GetCursor(false), Vector3i(0, 6, 0));
}

}  // namespace

// A row of nine blocks straight ahead at eye height, dug one after another
// while the button stays down.
TEST_F(Building, HoldingDigRepeatsAtAFixedPaceAtAnyFrameRate) {
    struct Case {
        double dt, holdSeconds;
        int dug;
    } cases[] = {
        {1.0 / 60, 0.1, 1},  {1.0 / 60, 0.3, 2}, {1.0 / 60, 1.1, 5},
        {1.0 / 144, 1.1, 5}, {1.0 / 30, 1.1, 5}, {0.02, 0.6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dt) + " s frames, held " + std::to_string(c.holdSeconds));
        for (int z = 1; z <= 9; ++z) w.Put(w.stone, 0, 6, z);
        Aim(camera.position() + glm::vec3(0, 0, 10));
        const int frames = int(c.holdSeconds / c.dt + 0.5);
        Hold(0, frames, c.dt);
        int dug = 0;
        for (int z = 1; z <= 9; ++z) dug += At(0, 6, z) == nullptr;
        EXPECT_EQ(dug, c.dug);
    }
}

TEST_F(Building, HoldingPlaceRepeatsAndAPressOnTheUiNeverDoes) {
    builder.SetSelectedBlock(w.stone);
    Aim(camera.position() + glm::vec3(0, -1.45f, 3));  // the floor two cells ahead
    Hold(1, 40, 0.02);                                 // 0.8 s: three more after the first
    int placed = 0;
    for (int y = 5; y <= 9; ++y)
        for (int z = 0; z <= 4; ++z) placed += At(0, y, z) == w.stone;
    EXPECT_EQ(placed, 4);
    // Pressed on a window of the UI and held there: nothing is built.
    for (int y = 5; y <= 9; ++y)
        for (int z = 0; z <= 4; ++z) w.Put(nullptr, 0, y, z);
    Hold(1, 40, 0.02, true);
    placed = 0;
    for (int y = 5; y <= 9; ++y)
        for (int z = 0; z <= 4; ++z) placed += At(0, y, z) == w.stone;
    EXPECT_EQ(placed, 0);
}

TEST(BuilderStart, TheFirstPlaceableBlockIsSelected) {
    CharacterWorld w{[](GameObject& o) {
        GameObject& cam = o.scene().CreateObject("cam", &o);
        cam.AddComponent<Camera>();
        o.AddComponent<Builder>();
    }};
    w.Step();
    const Block* selected = w.player->GetComponent<Builder>()->GetSelectedBlock();
    ASSERT_NE(selected, nullptr);
    EXPECT_NE(selected->GetKind(), Block::Kind::Fluid);
    EXPECT_EQ(Builder::FirstPlaceable(nullptr), nullptr);
}
