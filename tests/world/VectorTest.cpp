/*
 * Checks the integer vectors used as positions and hash keys: arithmetic, text, hashing and the
 * fixed order of directions.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "world/Vector2i.h"
#include "world/Vector3i.h"

// The expected values follow x ^ (y << 2) ^ (z >> 2): (1, 2, 3) gives 1 ^ 8 ^ 0 = 9, and z -8
// gives -2.
TEST(Vector3i, HashMatchesTheGameFormula) {
    struct Case {
        Vector3i v;
        int hash;
    } cases[] = {
        {{1, 2, 3}, 9},   {{0, 0, -1}, -1},  // the right shift keeps the sign
        {{0, 0, -8}, -2}, {{0, -1, 0}, -4}, {{5, 0, 0}, 5},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.v.GetHashCode(), c.hash) << c.v.ToString();
        // The signed hash is widened to size_t, so -1 becomes the largest value.
        EXPECT_EQ(std::hash<Vector3i>{}(c.v), size_t(c.hash)) << c.v.ToString();
    }
    EXPECT_EQ(Vector2i(1, 2).GetHashCode(), 9);
    EXPECT_EQ(Vector2i(-3, 1).GetHashCode(), -3 ^ 4);
}

TEST(Vector3i, TextFormsAndTwoArgumentConstructor) {
    EXPECT_EQ(Vector3i(1, -2, 3).ToString(), "Vector3i(1 -2 3)");
    EXPECT_EQ(Vector2i(-4, 0).ToString(), "Vector2i(-4 0)");
    Vector3i v(7, 8);
    EXPECT_EQ(v, Vector3i(7, 8, 0));
}

TEST(Vector3i, ArithmeticMinMaxAndDistance) {
    Vector3i a(1, -5, 3), b(-2, 4, 3);
    EXPECT_EQ(a + b, Vector3i(-1, -1, 6));
    EXPECT_EQ(a - b, Vector3i(3, -9, 0));
    EXPECT_EQ(Vector3i::Min(a, b), Vector3i(-2, -5, 3));
    EXPECT_EQ(Vector3i::Max(a, b), Vector3i(1, 4, 3));
    // The differences are 3, -9 and 0; no root is taken.
    EXPECT_EQ(Vector3i::DistanceSquared(a, b), 9 + 81);
    EXPECT_EQ(a.DistanceSquared(b), b.DistanceSquared(a));
    EXPECT_EQ(Vector2i::Min({1, -1}, {0, 3}), Vector2i(0, -1));
    EXPECT_EQ(Vector2i::Max({1, -1}, {0, 3}), Vector2i(1, 3));
    glm::vec3 f = Vector3i(2, -3, 4);
    EXPECT_EQ(f, glm::vec3(2, -3, 4));
}

TEST(Vector3i, DirectionsAreTheLightPassOrder) {
    // Opposites sit next to each other, at 0 and 1, 2 and 3, 4 and 5. Code that walks the array
    // depends on these positions.
    const Vector3i expected[] = {{-1, 0, 0}, {1, 0, 0},  {0, 0, -1},
                                 {0, 0, 1},  {0, -1, 0}, {0, 1, 0}};
    ASSERT_EQ(Vector3i::directions.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Vector3i::directions[i], expected[i]) << i;
    EXPECT_EQ(Vector3i::left, expected[0]);
    EXPECT_EQ(Vector3i::forward, expected[3]);
    EXPECT_EQ(Vector3i::up, expected[5]);
}

TEST(Vector3i, WorksAsAHashKey) {
    // The repeated key collapses, which needs equality and hash to agree.
    std::unordered_set<Vector3i> set{{1, 2, 3}, {1, 2, 3}, {3, 2, 1}};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.count({3, 2, 1}));
}
