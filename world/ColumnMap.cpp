/*
 * Scans the square around a column for the nearest unbuilt one within a circle.
 */
#include "world/ColumnMap.h"

std::optional<Vector3i> ColumnMap::GetClosestEmptyColumn(int cx, int cz, int rad) {
    std::optional<Vector3i> result;
    int best = 0;
    for (int z = cz - rad; z <= cz + rad; ++z)
        for (int x = cx - rad; x <= cx + rad; ++x) {
            int d = (x - cx) * (x - cx) + (z - cz) * (z - cz);
            // The distance test runs first, so IsBuilt creates no entries for the corners.
            if (d > rad * rad || IsBuilt(x, z)) continue;
            if (!result || d < best) {
                result = Vector3i(x, 0, z);
                best = d;
            }
        }
    return result;
}
