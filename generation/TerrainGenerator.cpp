/*
 * Builds terrain one chunk column at a time from five noise fields. The two 2D fields are filled
 * once per column and give the ground and island heights; the three 3D fields are refilled for
 * each chunk and choose materials and caves. Chunks are then written bottom up until one lies
 * wholly above water, ground and islands. The noise buffers are members, so one generator can work
 * on only one column at a time.
 */
#include "generation/TerrainGenerator.h"

#include <algorithm>

#include "engine/Engine.h"
#include "services/CpuClock.h"
#include "world/BlockSet.h"
#include "world/ChunkCoords.h"
#include "world/Map.h"

namespace {
const Block* Find(Map& map, std::string_view name) {
    BlockSet* set = map.GetBlockSet();
    return set ? set->FindOrWarn(name, map.engine().log) : nullptr;
}
}  // namespace

// Each 2D noise draws two values and each 3D noise 512 from the shared generator, so reordering
// the noise fields changes the world a seed gives.
TerrainGenerator::TerrainGenerator(Map& map)
    : terrainNoise(0.02f, map.engine().random),
      terrainNoise3D(1.0f / 30.0f, map.engine().random),
      islandNoise(1.0f / 180.0f, map.engine().random),
      islandNoise3D(0.025f, map.engine().random),
      caveNoise3D(0.025f, map.engine().random),
      map(map),
      water(Find(map, "Water")),
      grass(Find(map, "Grass")),
      dirt(Find(map, "Dirt")),
      sand(Find(map, "Sand")),
      stone(Find(map, "Stone")),
      snow(Find(map, "Snow")),
      ice(Find(map, "Ice")) {
    terrainNoise.SetOctaves(1);
    islandNoise.SetOctaves(5).SetPersistence(0.5f);
}

// Draws nothing from the random generator and looks up no names: offsets, gradients, octaves and
// block pointers all come from the prototype. `cpuSeconds` starts again at 0.
TerrainGenerator::TerrainGenerator(const TerrainGenerator& prototype, Map& target)
    : terrainNoise(prototype.terrainNoise),
      terrainNoise3D(prototype.terrainNoise3D),
      islandNoise(prototype.islandNoise),
      islandNoise3D(prototype.islandNoise3D),
      caveNoise3D(prototype.caveNoise3D),
      map(target),
      water(prototype.water),
      grass(prototype.grass),
      dirt(prototype.dirt),
      sand(prototype.sand),
      stone(prototype.stone),
      snow(prototype.snow),
      ice(prototype.ice) {}

int TerrainGenerator::GetTerrainHeight(int x, int z) const {
    return int(terrainNoise.GetNoise(x, z) * 10.0f) + 20;
}

int TerrainGenerator::GetIslandHeight(int x, int z) const {
    // The cast drops the fraction: noise 1.25 gives 62.5, so height 82. Five octaves reach about
    // 1.94, or a height near 117.
    return int(islandNoise.GetNoise(x, z) * 50.0f) + 20;
}

const Block* TerrainGenerator::Material(float n) const {
    // Later tests win at the shared bounds: 0.2 is dirt, 0.6 stone.
    const Block* block = nullptr;
    bool any = false;
    if (IsInRange(n, 0.0f, 0.2f)) block = sand, any = true;
    if (IsInRange(n, 0.2f, 0.6f)) block = dirt, any = true;
    if (IsInRange(n, 0.6f, 1.0f)) block = stone, any = true;
    return any ? block : nullptr;
}

const Block* TerrainGenerator::IslandBlock(float cave, float material) const {
    if (cave > 0.7f) return nullptr;
    return Material(material);
}

bool TerrainGenerator::GenerateChunk(Vector3i chunkPos) {
    // The cells this writes, packed once: the runs below store them straight
    // into the chunk arrays.
    auto packedOf = [&](const Block* b) { return b ? map.Encode(BlockData(b)) : uint16_t(0); };
    const uint16_t waterCell = packedOf(water), sandCell = packedOf(sand),
                   dirtCell = packedOf(dirt), stoneCell = packedOf(stone);
    auto cellOf = [&](const Block* b) {
        return b == stone ? stoneCell : b == dirt ? dirtCell : b == sand ? sandCell : map.Encode(b);
    };
    bool generated = false;
    const int x0 = ChunkOrigin(chunkPos.x), y0 = ChunkOrigin(chunkPos.y),
              z0 = ChunkOrigin(chunkPos.z);
    // Goes one block past the chunk on each side. The noise buffers hold just that border, so a
    // wider loop would make `GetNoise` throw.
    for (int z = z0 - 1; z <= z0 + CHUNK_SIZE; ++z) {
        for (int x = x0 - 1; x <= x0 + CHUNK_SIZE; ++x) {
            const int terrainHeight = GetTerrainHeight(x, z);
            const int islandHeight = GetIslandHeight(x, z);
            // Above water, ground and island alike there is nothing to write.
            const int top = std::min(y0 + 15, std::max({WATER_LEVEL, terrainHeight, islandHeight}));
            if (top < y0) continue;
            // Set once a column reaches this height, even if caves leave every cell unwritten, so
            // a hollow chunk does not end the column early.
            generated = true;
            // One column of the chunk (or of a neighbour, for the border ring),
            // made at its first write.
            const Vector3i target(ChunkOf(x), chunkPos.y, ChunkOf(z));
            Chunk* chunk = map.GetChunk(target);
            const int lx = LocalOf(x), lz = LocalOf(z);
            for (int y = y0; y <= top; ++y) {
                const bool water_ = y <= WATER_LEVEL;
                const bool base = y <= terrainHeight;
                // Ground wins where both apply, so cave noise carves only land above the terrain
                // height.
                const bool island = !base && y <= islandHeight;
                // Water goes into empty cells first; a material overwrites it.
                bool write = false;
                uint16_t cell = 0;
                // A chunk that does not exist yet counts as empty. The shift drops the low two
                // bits, leaving the part that is zero in an empty cell.
                if (water_ && (!chunk || (chunk->GetPacked(lx, LocalOf(y), lz) >> 2) == 0))
                    cell = waterCell, write = true;
                const Block* material = nullptr;
                if (base) {
                    material = Material(terrainNoise3D.GetNoise(x, y, z));
                } else if (island) {
                    material =
                        IslandBlock(caveNoise3D.GetNoise(x, y, z), islandNoise3D.GetNoise(x, y, z));
                }
                // A carved cell has no material: at y = 45 an empty one keeps the water chosen
                // above, at y = 60 nothing is written.
                if (material) cell = cellOf(material), write = true;
                if (!write) continue;
                // Created only now, so a neighbour that gets no cells from the border is not made.
                if (!chunk) chunk = map.GetChunkInstance(target);
                chunk->SetPacked(cell, lx, LocalOf(y), lz);
            }
        }
    }
    return generated;
}

bool TerrainGenerator::NextChunk(int cx, int cy, int cz) {
    CpuScope cpu(cpuSeconds);
    const Vector3i worldPos(ChunkOrigin(cx), ChunkOrigin(cy), ChunkOrigin(cz));
    terrainNoise3D.GenerateNoise(worldPos);
    islandNoise3D.GenerateNoise(worldPos);
    caveNoise3D.GenerateNoise(worldPos);
    return GenerateChunk(Vector3i(cx, cy, cz));
}

Routine TerrainGenerator::Generate(int cx, int cz) {
    {
        // The scope closes before the loop because `NextChunk` times itself; left open, it would
        // count that time twice, along with other work done between frames.
        CpuScope cpu(cpuSeconds);
        terrainNoise.GenerateNoise(ChunkOrigin(cx), ChunkOrigin(cz));
        islandNoise.GenerateNoise(ChunkOrigin(cx), ChunkOrigin(cz));
    }
    // The 2D noise must survive across these frames. Starting another column on this generator
    // before the loop ends would overwrite it.
    for (int cy = 0; NextChunk(cx, cy, cz); ++cy) co_await NextFrame{};
}

void TerrainGenerator::GenerateColumn(int cx, int cz) {
    {
        CpuScope cpu(cpuSeconds);
        terrainNoise.GenerateNoise(ChunkOrigin(cx), ChunkOrigin(cz));
        islandNoise.GenerateNoise(ChunkOrigin(cx), ChunkOrigin(cz));
    }
    for (int cy = 0; NextChunk(cx, cy, cz); ++cy) {
    }
}

// Keeps no cell back and reports none. The timing is here because the template it calls does not
// measure itself.
void TerrainGenerator::GeneratePlants(int cx, int cz) {
    CpuScope cpu(cpuSeconds);
    GeneratePlants(
        cx, cz, [](Vector3i) { return false; }, [](Vector3i) {});
}
