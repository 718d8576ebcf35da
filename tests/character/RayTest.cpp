/*
 * Checks rays against a single unit cube, against the blocks of a map, and as a distance to the
 * first solid cell. The cube and map cases compare distances, points and cells with values worked
 * out from the geometry, while the random test holds two ways of searching the same map against
 * each other. Blocks are centred on whole coordinates, so a block at y 4 has its faces at 3.5 and
 * 4.5.
 */
#include <cmath>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "CharacterWorld.h"
#include "character/MapRayIntersection.h"

namespace {

TEST(BlockRay, SlabTestAgainstTheUnitCube) {
    // Makes (r2, r2, 0) a unit vector, so t is a distance in blocks on the diagonals too.
    const float r2 = std::sqrt(0.5f);
    struct Case {
        const char* what;
        glm::vec3 origin, direction;
        float t;  // MISS for a miss
    };
    const float miss = MapRayIntersection::MISS;
    // The corner ray goes from (-5, -5) to (-0.5, -0.5), 4.5 along each axis and so 4.5 * sqrt(2)
    // along itself. The last ray reaches x -0.5 at y -3.95 + 4.5 = 0.55, already 0.05 past the
    // cube's top, and misses.
    const Case cases[] = {
        {"straight at a face", {0, 0, -5}, {0, 0, 1}, 4.5f},
        {"from the other side", {0, 3, 0}, {0, -1, 0}, 2.5f},
        {"passing beside", {0.6f, 0, -5}, {0, 0, 1}, miss},
        {"pointing away", {0, 0, -5}, {0, 0, -1}, miss},
        {"starting inside: where it leaves", {0, 0.2f, 0}, {1, 0, 0}, 0.5f},
        {"skimming a face", {0.5f, 0, -5}, {0, 0, 1}, 4.5f},
        {"along an edge", {0.5f, 0.5f, -5}, {0, 0, 1}, 4.5f},
        {"at a corner, diagonally", {-5, -5, 0.2f}, {r2, r2, 0}, 4.5f * std::sqrt(2.0f)},
        {"diagonal just outside the edge", {-5, -3.95f, 0}, {r2, r2, 0}, miss},
    };
    for (const Case& c : cases) {
        const float t =
            MapRayIntersection::BlockRayIntersection({0, 0, 0}, {c.origin, c.direction});
        // MISS is a marker and not a computed distance, so it is compared exactly.
        if (c.t == miss)
            EXPECT_EQ(t, miss) << c.what;
        else
            EXPECT_NEAR(t, c.t, 1e-4f) << c.what;
    }
    EXPECT_NEAR(MapRayIntersection::BlockRayIntersection({7, -2, 3}, {{7, -2, 0}, {0, 0, 1}}), 2.5f,
                1e-5f)
        << "about the block's own centre";
}

TEST(MapRay, FirstPointableBlockWithinReach) {
    CharacterWorld w;
    w.Floor(4, -12, 12, -12, 12);                               // top face at 4.5
    w.Put(w.water, 3, 5, 0);                                    // water is looked through
    w.Put(w.plant, -3, 5, 0);                                   // plants are hit
    w.Put(w.stone, 0, 5, 9);                                    // face at z 8.5
    for (int x = -12; x <= 12; ++x) w.Put(w.stone, x, 5, -12);  // face at z -11.5
    const glm::vec3 down(0, -1, 0);
    struct Case {
        const char* what;
        glm::vec3 origin, direction;
        std::optional<glm::vec3> hit;
    };
    // The reach is 10. From z -1.6 the wall's face at -11.5 is 9.9 away and is hit; from z -1.5 it
    // is exactly 10 away and is not, so the limit itself is excluded.
    const Case cases[] = {
        {"floor 2 below", {0, 6.5f, 0}, down, glm::vec3(0, 4.5f, 0)},
        {"through water to the floor", {3, 6.5f, 0}, down, glm::vec3(3, 4.5f, 0)},
        {"the plant itself", {-3, 6.5f, 0}, down, glm::vec3(-3, 5.5f, 0)},
        {"sky", {0, 6.5f, 0}, {0, 1, 0}, std::nullopt},
        {"wall ahead", {0, 5, 0}, {0, 0, 1}, glm::vec3(0, 5, 8.5f)},
        {"wall behind, negative steps", {0, 5, 0}, {0, 0, -1}, std::nullopt},  // 11.5 away
        {"just within reach", {0, 5, -1.6f}, {0, 0, -1}, glm::vec3(0, 5, -11.5f)},
        {"exactly at reach is no hit", {0, 5, -1.5f}, {0, 0, -1}, std::nullopt},
        {"unloaded ground", {500, 6.5f, 0}, down, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<glm::vec3> hit =
            MapRayIntersection::Intersection(*w.map, {c.origin, c.direction}, 10.0f);
        // An assertion, because the lines below read both points and need each to be there.
        ASSERT_EQ(hit.has_value(), c.hit.has_value()) << c.what;
        if (!hit) continue;
        EXPECT_NEAR(hit->x, c.hit->x, 1e-4f) << c.what;
        EXPECT_NEAR(hit->y, c.hit->y, 1e-4f) << c.what;
        EXPECT_NEAR(hit->z, c.hit->z, 1e-4f) << c.what;
    }
}

// Cell(true) is the cell the ray enters through the face it hits, Cell(false) the one it comes
// from. Straight down onto the floor it crosses y 4.5, from cell 5 into cell 4.
TEST(MapRay, HitNamesTheBlockAndTheCellsOnBothSidesOfTheCrossedFace) {
    CharacterWorld w;
    w.Floor(4, -12, 12, -12, 12);  // top face at 4.5
    w.Put(w.stone, 0, 5, 3);       // a step: top at 5.5, near face at z 2.5
    w.Put(w.stone, 6, 7, 0);       // a block to start inside
    struct Case {
        const char* what;
        glm::vec3 origin, target;  // the ray aims from origin through target
        Vector3i inside, outside;
    };
    // The grazing rays are sensitive to rounding. The one over the step falls 0.1 in 5.495 blocks,
    // so an error of 0.0001 in height moves the hit about 0.0055 along z, enough to carry it over
    // the edge and out of cell 3.
    const Case cases[] = {
        {"floor straight down", {0, 6.5f, 0}, {0, 0, 0}, {0, 4, 0}, {0, 5, 0}},
        {"near face of the step", {0, 5, 0}, {0, 5, 3}, {0, 5, 3}, {0, 5, 2}},
        // Skimming the step's top 0.005 short of its far edge at z 3.5.
        {"grazing the top", {0, 5.6f, -2}, {0, 5.5f, 3.495f}, {0, 5, 3}, {0, 6, 3}},
        {"grazing the floor", {-6, 4.6f, 0.2f}, {-0.005f, 4.5f, 0.2f}, {0, 4, 0}, {0, 5, 0}},
        // Starting inside: the cell beyond the face it leaves, and its own.
        {"from inside", {6, 7, 0}, {6, 7, 3}, {6, 7, 1}, {6, 7, 0}},
    };
    for (const Case& c : cases) {
        const Ray ray{c.origin, glm::normalize(c.target - c.origin)};
        const std::optional<MapRayHit> hit = MapRayIntersection::Hit(*w.map, ray, 10.0f);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->Cell(true), c.inside) << c.what;
        EXPECT_EQ(hit->Cell(false), c.outside) << c.what;
        const std::optional<glm::vec3> point = MapRayIntersection::Intersection(*w.map, ray, 10.0f);
        ASSERT_TRUE(point) << c.what;
        // Exact on purpose: both calls must give the very same point, not two close ones.
        EXPECT_EQ(*point, hit->point) << c.what;
    }
}

TEST(MapRay, SolidDistanceMatchesTheBoxScanOnRandomRays) {
    // Cell by cell against the whole-box scan, over a random stone field.
    CharacterWorld w;
    // A fixed seed repeats the same field and rays on each run with the same standard library, so
    // the ray number in a failure can be looked up again.
    std::mt19937 rng(12);
    std::uniform_int_distribution<int> cell(-8, 8);
    // A cell may be drawn twice, so there are at most 300 stones in the 17 x 17 x 17 cells, with y
    // from 2 to 18.
    for (int i = 0; i < 300; ++i) w.Put(w.stone, cell(rng), cell(rng) + 10, cell(rng));
    std::uniform_real_distribution<float> pos(-8.0f, 8.0f), unit(-1.0f, 1.0f);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 o(pos(rng), pos(rng) + 10, pos(rng));
        // Starts inside stone are left out because the two answers differ there by design:
        // Intersection gives the face where the ray leaves, SolidDistance gives zero. Rounding to
        // the nearest whole number finds the cell, as blocks are centred on whole coordinates.
        if (w.map
                ->GetBlock(int(std::nearbyint(o.x)), int(std::nearbyint(o.y)),
                           int(std::nearbyint(o.z)))
                .IsSolid())
            continue;
        glm::vec3 d(unit(rng), unit(rng), unit(rng));
        // Very short vectors are dropped before normalizing, which would divide by zero for a zero
        // vector.
        if (glm::length(d) < 0.1f) continue;
        const Ray ray{o, glm::normalize(d)};
        const std::optional<glm::vec3> box = MapRayIntersection::Intersection(*w.map, ray, 10.0f);
        const std::optional<float> cells = MapRayIntersection::SolidDistance(*w.map, ray, 10.0f);
        ASSERT_EQ(box.has_value(), cells.has_value()) << "ray " << i;
        if (!box) continue;
        ++hits;
        EXPECT_NEAR(*cells, glm::length(*box - o), 1e-3f) << "ray " << i;
    }
    // Without this the loop could pass with nearly all rays skipped or missing.
    EXPECT_GT(hits, 500) << "the field is dense enough to test something";
}

// A ray that starts inside a solid block meets it at once, whichever way
// it points and wherever in the block it starts: it never passes through.
TEST(MapRay, SolidDistanceFromInsideASolidBlockIsZero) {
    CharacterWorld w;
    w.Put(w.stone, 2, 10, 2);  // alone: leaving it, a ray meets nothing
    struct Case {
        const char* what;
        glm::vec3 origin, direction;
    } cases[] = {
        {"centre, up", {2, 10, 2}, {0, 1, 0}},
        {"centre, down", {2, 10, 2}, {0, -1, 0}},
        {"by a face, outward", {2.45f, 10, 2}, {1, 0, 0}},
        {"by a corner, outward", {1.55f, 9.55f, 1.55f}, glm::normalize(glm::vec3(-1, -1, -1))},
        {"diagonal", {2.2f, 10.1f, 1.9f}, glm::normalize(glm::vec3(1, 2, -1))},
    };
    for (const Case& c : cases) {
        const std::optional<float> d =
            MapRayIntersection::SolidDistance(*w.map, {c.origin, c.direction}, 10.0f);
        ASSERT_TRUE(d.has_value()) << c.what;
        EXPECT_EQ(*d, 0.0f) << c.what;
    }
}

TEST(MapRay, DiagonalRayFindsTheNearestOfTheBox) {
    CharacterWorld w;
    // Two blocks along a diagonal going down all three axes: the scan
    // (ascending) meets the farther one first, the nearer still wins.
    w.Put(w.stone, 5, 5, 5);
    // The ray meets this block at its corner (7.5, 7.5, 7.5), 2.5 * sqrt(3) or about 4.3 away, and
    // the other at (5.5, 5.5, 5.5), about 7.8 away. Both are within the reach of 10, so only the
    // choice of the nearer gives the expected point.
    w.Put(w.stone, 7, 7, 7);
    const glm::vec3 d = glm::normalize(glm::vec3(-1, -1, -1));
    std::optional<glm::vec3> hit =
        MapRayIntersection::Intersection(*w.map, {{10, 10, 10}, d}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->x, 7.5f, 1e-4f);
    EXPECT_NEAR(hit->y, 7.5f, 1e-4f);
    EXPECT_NEAR(hit->z, 7.5f, 1e-4f);
}

}  // namespace
