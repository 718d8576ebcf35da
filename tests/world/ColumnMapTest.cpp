/*
 * Checks the search for the nearest column not yet built, which depends on callers marking each
 * result with SetBuilt before asking again.
 */
#include <gtest/gtest.h>

#include "world/ColumnMap.h"

TEST(ColumnMap, NearestEmptyColumnInScanOrder) {
    ColumnMap columns;
    // Equal distances are settled by lower z, then lower x: (0, -1) precedes (-1, 0), which
    // precedes (1, 0).
    const Vector3i order[] = {{0, 0, 0},   {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, 0, 1},
                              {-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 0, -2}};
    for (Vector3i expected : order) {
        std::optional<Vector3i> next = columns.GetClosestEmptyColumn(0, 0, 6);
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(*next, expected);
        columns.SetBuilt(next->x, next->z);
    }
}

TEST(ColumnMap, RadiusOneNeverTakesDiagonals) {
    ColumnMap columns;
    for (Vector3i c : {Vector3i(5, 0, -3), Vector3i(5, 0, -4), Vector3i(4, 0, -3),
                       Vector3i(6, 0, -3), Vector3i(5, 0, -2)}) {
        EXPECT_FALSE(columns.IsBuilt(c.x, c.z));
        ASSERT_EQ(columns.GetClosestEmptyColumn(5, -3, 1), c);
        columns.SetBuilt(c.x, c.z);
        EXPECT_TRUE(columns.IsBuilt(c.x, c.z));
    }
    EXPECT_EQ(columns.GetClosestEmptyColumn(5, -3, 1), std::nullopt);
}

TEST(ColumnMap, FullDiscHasNoEmptyColumn) {
    ColumnMap columns;
    int found = 0;
    // Marking the result ends the loop eventually. 113 is the number of whole points with x*x +
    // z*z <= 36, so the rim counts.
    while (auto c = columns.GetClosestEmptyColumn(0, 0, 6)) {
        columns.SetBuilt(c->x, c->z);
        ASSERT_LE(++found, 113);
    }
    EXPECT_EQ(found, 113);
}
