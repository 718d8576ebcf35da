/*
 * Writes trees straight into the map, crown first and trunk second. Both ways of asking for a tree
 * need dirt directly below the trunk and differ only in who draws the chance.
 */
#include "generation/TreeGenerator.h"

#include "engine/Engine.h"
#include "world/BlockSet.h"
#include "world/Map.h"

TreeGenerator::TreeGenerator(Map& map) : map(map), wood(nullptr), leaves(nullptr) {
    if (BlockSet* set = map.GetBlockSet()) {
        wood = set->FindOrWarn("Wood", map.engine().log);
        leaves = set->FindOrWarn("Leaves", map.engine().log);
    }
}

void TreeGenerator::Generate(int x, int y, int z) {
    const Block* below = map.GetBlock(x, y - 1, z).block;
    // The draw comes last, so a spot without dirt uses up no random number.
    if (below && below->GetName() == "Dirt" && map.engine().random.Value() <= CHANCE)
        GenerateTree(x, y, z);
}

void TreeGenerator::Generate(int x, int y, int z, float roll) {
    const Block* below = map.GetBlock(x, y - 1, z).block;
    if (below && below->GetName() == "Dirt" && roll <= CHANCE) GenerateTree(x, y, z);
}

void TreeGenerator::GenerateTree(int x, int y, int z) {
    GenerateLeaves(Vector3i(x, y + 6, z));
    for (int i = 0; i < 8; ++i) map.SetBlock(BlockData(wood), x, y + i, z);
}

void TreeGenerator::GenerateLeaves(Vector3i center) {
    for (int x = center.x - 6; x <= center.x + 6; ++x) {
        for (int y = center.y - 6; y <= center.y + 6; ++y) {
            for (int z = center.z - 6; z <= center.z + 6; ++z) {
                const float dx = float(center.x - x);
                // Doubling the vertical distance flattens the sphere of radius 6 to a half-height
                // of 3: leaves span y + 3 to y + 9 above the trunk's base, two cells higher than
                // its top at y + 7.
                const float dy = float(center.y - y) * 2.0f;
                const float dz = float(center.z - z);
                if (dx * dx + dy * dy + dz * dz <= 36.0f && map.GetBlock(x, y, z).IsEmpty())
                    map.SetBlock(BlockData(leaves), x, y, z);
            }
        }
    }
}
