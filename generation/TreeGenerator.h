#pragma once
#include "world/Vector3i.h"

class Block;
class Map;

// Plants trees: an 8-block trunk under an ellipsoid crown of leaves.
class TreeGenerator {
public:
    static constexpr float CHANCE = 0.2f;

    // Wood and leaves named "Wood" and "Leaves" in the map's block set.
    explicit TreeGenerator(Map& map);
    TreeGenerator(Map& map, const Block* wood, const Block* leaves)
        : map(map), wood(wood), leaves(leaves) {}

    // On dirt, one time in five: a tree whose trunk starts at (x, y, z).
    void Generate(int x, int y, int z);
    // The same with the chance drawn by the caller: a tree if `roll` <= CHANCE.
    void Generate(int x, int y, int z, float roll);
    // The trunk (x, y .. y + 7, z) is written after the crown centred at
    // y + 6, so it replaces leaves in its column.
    void GenerateTree(int x, int y, int z);
    // Leaves fill only empty cells.
    void GenerateLeaves(Vector3i center);

    const Block* GetWood() const { return wood; }
    const Block* GetLeaves() const { return leaves; }

private:
    Map& map;
    const Block* wood;
    const Block* leaves;
};
