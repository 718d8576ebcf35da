#pragma once
#include "engine/Routine.h"
#include "generation/NoiseArray2D.h"
#include "generation/NoiseArray3D.h"
#include "world/Vector3i.h"

class Block;
class Map;

// Fills chunk columns: a sea floor at 20..30 under water up to WATER_LEVEL,
// land masses rising out of it with caves, and later grass on sunlit dirt.
// Blocks are found by name in the map's block set; a missing name writes air.
class TerrainGenerator {
public:
    static constexpr int WATER_LEVEL = 50;

    // The noise objects draw their offsets and gradients from the map's
    // engine random generator, in the order the fields are declared.
    explicit TerrainGenerator(Map& map);
    // The same noise and blocks writing into `target`: a generator of its own
    // for each column generated away from the map.
    TerrainGenerator(const TerrainGenerator& prototype, Map& target);

    // One chunk per frame, bottom up, until a chunk has nothing in it.
    Routine Generate(int cx, int cz);
    // The same, all chunks at once.
    void GenerateColumn(int cx, int cz);
    // Dirt at y >= 50 under a cell with sun light >= 6 becomes grass. Needs
    // the column's sun light.
    void GeneratePlants(int cx, int cz);
    // The same, calling `changed` for each cell turned to grass and leaving
    // the cells `keep` names alone.
    template <class Keep, class Changed>
    void GeneratePlants(int cx, int cz, Keep&& keep, Changed&& changed);

    // Whether anything belongs in the chunk; the 3D noise must have been
    // filled for it and the 2D noise for its column.
    bool GenerateChunk(Vector3i chunkPos);
    int GetTerrainHeight(int x, int z) const;
    int GetIslandHeight(int x, int z) const;
    static bool IsInRange(float val, float min, float max) { return min <= val && val <= max; }
    // Sand, dirt or stone for a material noise value, or nullptr (keep the cell).
    const Block* Material(float n) const;
    // Material of the land, unless the cave noise carves the cell (nullptr).
    const Block* IslandBlock(float cave, float material) const;

    // What the plant pass turns sunlit dirt into (nullptr in a set without it).
    const Block* GetGrass() const { return grass; }
    const Block* GetDirt() const { return dirt; }
    // What fills empty cells up to WATER_LEVEL.
    const Block* GetWater() const { return water; }

    // CPU seconds spent generating so far.
    double cpuSeconds = 0;

    NoiseArray2D& GetTerrainNoise() { return terrainNoise; }
    NoiseArray2D& GetIslandNoise() { return islandNoise; }
    NoiseArray3D& GetTerrainNoise3D() { return terrainNoise3D; }
    NoiseArray3D& GetIslandNoise3D() { return islandNoise3D; }
    NoiseArray3D& GetCaveNoise3D() { return caveNoise3D; }

private:
    // Fills the 3D noise for a chunk and generates it.
    bool NextChunk(int cx, int cy, int cz);

    NoiseArray2D terrainNoise;
    NoiseArray3D terrainNoise3D;
    NoiseArray2D islandNoise;
    NoiseArray3D islandNoise3D;
    NoiseArray3D caveNoise3D;
    Map& map;
    const Block* water;
    const Block* grass;
    const Block* dirt;
    const Block* sand;
    const Block* stone;
    const Block* snow;  // looked up, never placed
    const Block* ice;   // looked up, never placed
};

#include "world/Map.h"

template <class Keep, class Changed>
void TerrainGenerator::GeneratePlants(int cx, int cz, Keep&& keep, Changed&& changed) {
    // Without a dirt block nothing can match; comparing air with a missing
    // block would turn the sky into grass.
    if (!dirt) return;
    const SunLightMap& sun = map.GetSunLightmap();
    for (int z = ChunkOrigin(cz) - 1; z <= ChunkOrigin(cz) + CHUNK_SIZE; ++z)
        for (int x = ChunkOrigin(cx) - 1; x <= ChunkOrigin(cx) + CHUNK_SIZE; ++x)
            for (int y = map.GetMaxY(x, z); y >= WATER_LEVEL; --y) {
                if (map.GetBlock(x, y, z).block != dirt || sun.GetLight(x, y + 1, z) < 6) continue;
                if (keep(Vector3i(x, y, z))) continue;
                map.SetBlock(BlockData(grass), x, y, z);
                changed(Vector3i(x, y, z));
            }
}
