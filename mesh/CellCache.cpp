#include "mesh/CellCache.h"

#include <algorithm>

uint8_t CellCache::FlagsOf(const Block* block) {
    if (!block) return EMPTY | ALPHA;
    uint8_t f = block->IsAlpha() ? ALPHA : 0;
    Block::Kind kind = block->GetKind();
    if (kind == Block::Kind::Cube && !block->IsAlpha()) f |= OPAQUE_CUBE;
    if (kind == Block::Kind::Cactus) f |= CACTUS;
    if (kind == Block::Kind::Cube) f |= CUBE;
    if (kind == Block::Kind::Fluid) f |= FLUID;
    return f | SOLID;
}

void CellCache::Load(const Map& map, Vector3i chunkPos) {
    min_ = Chunk::ToWorldPosition(chunkPos, Vector3i::zero) - Vector3i::one;
    loaded_ = true;
    map_ = &map;
    flagsById_.fill(UNSEEN);
    const Map3D<uint8_t>& lights = map.GetLightmap().GetLights();
    const Map3D<uint8_t>& sunLights = map.GetSunLightmap().GetLights();
    const Map2D<int16_t>& rays = map.GetSunLightmap().GetRays();
    Sources around[3][3][3];  // [dz][dy][dx] + 1
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                Vector3i c = chunkPos + Vector3i(dx, dy, dz);
                around[dz + 1][dy + 1][dx + 1] = {map.GetChunk(c), lights.GetChunk(c),
                                                  sunLights.GetChunk(c), rays.GetChunk(c.x, c.z)};
            }

    // Box coordinate b in 0..17 lies in chunk step (b + 15) / 16 - 1 at local (b + 15) & 15.
    for (int bz = 0; bz < SIZE; ++bz)
        for (int by = 0; by < SIZE; ++by) {
            int z = (bz + 15) & 15, y = (by + 15) & 15;
            int worldY = min_.y + by;
            const Sources* row = around[(bz + 15) / 16][(by + 15) / 16];
            int index = (bz * SIZE + by) * SIZE;
            // x -1 from the chunk before, 0..15 from the middle one, 16 from the one after.
            Fill(row[0], index, 15, 15, y, z, worldY);
            Fill(row[1], index + 1, 0, 15, y, z, worldY);
            Fill(row[2], index + 17, 0, 0, y, z, worldY);
        }
}

void CellCache::Fill(const Sources& from, int index, int x0, int x1, int y, int z, int worldY) {
    // One loop per case, each a plain copy.
    uint16_t* blocks = &blocks_[size_t(index)];
    uint8_t* flags = &flags_[size_t(index)];
    uint8_t lights[16], sun[16];
    int n = x1 - x0 + 1;
    // Locals, so that the byte stores below cannot make the compiler reload them.
    const Chunk* chunk = from.chunk;
    const Chunk3D<uint8_t>* light = from.light;
    const Chunk3D<uint8_t>* spread = from.sun;
    const Chunk2D<int16_t>* ray = from.ray;
    if (chunk) {
        for (int k = 0; k < n; ++k) blocks[k] = chunk->GetPacked(x0 + k, y, z);
        for (int k = 0; k < n; ++k) {
            uint8_t f = flagsById_[blocks[k] >> 2];
            flags[k] = f != UNSEEN ? f : FirstFlags(blocks[k]);
        }
    } else {
        for (int k = 0; k < n; ++k) blocks[k] = 0, flags[k] = EMPTY | ALPHA;
    }
    if (light)
        for (int k = 0; k < n; ++k) lights[k] = std::max<uint8_t>(light->At(x0 + k, y, z), 1);
    else
        for (int k = 0; k < n; ++k) lights[k] = 1;
    if (spread)
        for (int k = 0; k < n; ++k) sun[k] = std::max<uint8_t>(spread->At(x0 + k, y, z), 1);
    else
        for (int k = 0; k < n; ++k) sun[k] = 1;
    // Direct sun reads 15 whatever is stored.
    if (ray)
        for (int k = 0; k < n; ++k)
            if (ray->At(x0 + k, z) <= worldY) sun[k] = 15;
    glm::vec2* channels = &channels_[size_t(index)];
    for (int k = 0; k < n; ++k) channels[k] = {float(lights[k]) / 15.0f, float(sun[k]) / 15.0f};
}

uint8_t CellCache::FirstFlags(uint16_t packed) {
    return flagsById_[packed >> 2] = FlagsOf(map_->Decode(packed).block);
}
