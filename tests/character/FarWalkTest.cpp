#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CharacterWorld.h"
#include "character/BlockCursor.h"
#include "character/Builder.h"
#include "engine/Camera.h"
#include "engine/OriginFollower.h"
#include "engine/Scene.h"

// A million blocks out the player walks, looks and builds as at the origin:
// a float there is 1/16 block coarse, so positions must stay small in the
// scene and block cells whole numbers.

namespace {

constexpr double FAR = 1'000'000;

// The player, its camera and builder on a stone floor (top 3.5) around
// `at`, a world column; the origin follows the player once it is `reach` away.
struct FarWalk {
    CharacterWorld w{[](GameObject& o) {
        CharacterWorld::Controlled(o);
        o.AddComponent<OriginFollower>();
        GameObject& cam = o.scene().CreateObject("cam", &o);
        cam.transform().localPosition = {0, 1.5f, 0};
        cam.AddComponent<Camera>();
        o.AddComponent<Builder>().cursorTemplate = BlockCursorTemplate();
    }};
    Scene& scene = w.engine.scene();
    Builder& builder = *w.player->GetComponent<Builder>();
    glm::dvec3 start;
    bool place = false;

    FarWalk(glm::dvec2 at, float reach) : start(at.x + 0.3, 3.5, at.y + 0.2) {
        scene.MoveOrigin(OriginFollower::OriginNear(start));
        w.player->GetComponent<OriginFollower>()->reach = reach;
        const int x = int(at.x), z = int(at.y);
        w.Fill(w.stone, {x - 8, 3, z - 8}, {x + 8, 3, z + 40});
        w.SetFeet(scene.LocalPosition(start));
        w.engine.inputSource = [this](Input& in, int64_t frame) {
            in.SetAxis("Vertical", 1);
            in.SetButton("Jump", frame % 25 == 0);  // walkers hop now and then
            in.SetMouseButton(1, place);
        };
    }
    glm::dvec3 Feet() const { return scene.WorldPosition(w.Feet()) - start; }
    glm::dvec3 Eye() const {
        return scene.WorldPosition(builder.cameraTrans->transform().position()) - start;
    }
};

struct Path {
    std::vector<glm::dvec3> feet, eye;
    Vector3i cursor, placed;  // relative to the start column
    bool origin_moved = false;
};

// Three seconds of walking with a turn half-way, then a look down and a
// block placed where the cursor is.
Path Walk(glm::dvec2 at, float reach, double dt) {
    FarWalk f(at, reach);
    const glm::ivec3 origin0 = f.scene.origin();
    Path p;
    const int frames = int(std::lround(3.0 / dt));
    for (int i = 0; i < frames; ++i) {
        if (i == frames / 2) f.w.player->transform().localRotation = EulerDegrees(0, 35, 0);
        f.w.engine.Frame(dt);
        p.feet.push_back(f.Feet());
        p.eye.push_back(f.Eye());
    }
    p.origin_moved = f.scene.origin() != origin0;
    f.builder.cameraTrans->transform().localRotation = EulerDegrees(55, 0, 0);
    f.w.engine.inputSource = [&f](Input& in, int64_t) {
        in.SetAxis("Vertical", 0);
        in.SetButton("Jump", false);
        in.SetMouseButton(1, f.place);
    };
    for (int i = 0; i < 30; ++i) f.w.engine.Frame(dt);  // come to rest
    const Vector3i column(int(at.x), 0, int(at.y));
    const std::optional<Vector3i> cell = f.builder.GetCursor(true);
    if (!cell) return p;
    p.cursor = *cell - column;
    // The drawn cursor sits on that block, in the scene's coordinates.
    const GameObject* shown = f.builder.cursor.get();
    EXPECT_TRUE(shown && shown->activeSelf());
    if (shown) {
        EXPECT_EQ(shown->transform().position(), f.scene.LocalCell(cell->x, cell->y, cell->z));
    }
    const std::optional<Vector3i> front = f.builder.GetCursor(false);
    f.place = true;
    f.w.engine.Frame(dt);
    f.place = false;
    f.w.engine.Frame(dt);
    if (front && f.w.At(front->x, front->y, front->z)) p.placed = *front - column;
    return p;
}

double Apart(const std::vector<glm::dvec3>& a, const std::vector<glm::dvec3>& b) {
    double most = a.size() == b.size() ? 0 : HUGE_VAL;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        most = std::max(most, glm::length(a[i] - b[i]));
    return most;
}

TEST(FarWalk, AMillionBlocksOutThePlayerWalksLooksAndBuildsAsAtTheOrigin) {
    struct Case {
        glm::dvec2 at;
        float reach;  // of the origin's follower: small ones move it on the way
    } cases[] = {
        {{-FAR, FAR}, OriginFollower::REACH},
        {{FAR, -FAR}, OriginFollower::REACH},
        {{FAR, FAR}, OriginFollower::REACH},
        {{-FAR, -FAR}, OriginFollower::REACH},
        {{999'983, -999'977}, 3},  // off the chunk grid, the origin moving every few blocks
        {{8, -8}, 3},              // across the origin's own chunk line
    };
    // A 1/16 block step shows as a path apart by more than this.
    constexpr double CLOSE = 1e-3;
    for (double dt : {0.02, 1.0 / 60, 1.0 / 144}) {
        const Path ref = Walk({0, 0}, OriginFollower::REACH, dt);
        ASSERT_GT(glm::length(ref.feet.back()), 8.0) << "it walks";
        ASSERT_EQ(ref.placed, ref.cursor + Vector3i(0, 1, 0)) << "on the floor, before it";
        for (const Case& c : cases) {
            SCOPED_TRACE("dt " + std::to_string(dt) + " at " + std::to_string(c.at.x) + "," +
                         std::to_string(c.at.y) + " reach " + std::to_string(c.reach));
            const Path p = Walk(c.at, c.reach, dt);
            EXPECT_LT(Apart(p.feet, ref.feet), CLOSE);
            EXPECT_LT(Apart(p.eye, ref.eye), CLOSE) << "the camera steps as at the origin";
            EXPECT_EQ(p.cursor, ref.cursor);
            EXPECT_EQ(p.placed, ref.placed);
            EXPECT_EQ(p.origin_moved, c.reach < OriginFollower::REACH);
        }
    }
}

}  // namespace
