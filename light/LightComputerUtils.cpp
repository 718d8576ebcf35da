#include "light/LightComputerUtils.h"

#include "world/Map.h"

namespace {

constexpr int LAST = Chunk::SIZE_X - 1;

// Per axis, the steps from a cell at local `l` that stay in the chunk `k`
// chunks away (-1, 0 or 1; the cell lies on that border when k is not 0).
struct Steps {
    int from, to;
};
Steps StepsInto(int l, int k) {
    if (k < 0) return {-1, -1};
    if (k > 0) return {1, 1};
    return {l == 0 ? 0 : -1, l == LAST ? 0 : 1};
}

// Whether `chunk`, `k` chunks away from the cell at `pos` (local `l`), holds
// a block among the 26 cells around it or in the cell itself.
bool HasBlockNear(const Chunk& chunk, Vector3i pos, Vector3i l, Vector3i k) {
    Steps sx = StepsInto(l.x, k.x), sy = StepsInto(l.y, k.y), sz = StepsInto(l.z, k.z);
    for (int dz = sz.from; dz <= sz.to; ++dz)
        for (int dy = sy.from; dy <= sy.to; ++dy)
            for (int dx = sx.from; dx <= sx.to; ++dx) {
                Vector3i b = Chunk::ToLocalPosition(pos + Vector3i(dx, dy, dz));
                if ((chunk.GetPacked(b.x, b.y, b.z) >> 2) != 0) return true;
            }
    return false;
}

}  // namespace

void LightComputerUtils::SetColumnLightDirty(Map& map, int x, int z, int y0, int y1) {
    ChunkChanges* changes = map.chunkChanges();
    if (!changes || y0 >= y1) return;
    const Vector3i c = Chunk::ToChunkPosition({x, y0, z}), l = Chunk::ToLocalPosition({x, y0, z});
    const int cyLast = Chunk::ToChunkPosition({x, y1 - 1, z}).y;
    const int lyLast = Chunk::ToLocalPosition({x, y1 - 1, z}).y;
    // Chunks below the first cell and above the last sample them across y.
    const int ky0 = l.y == 0 ? -1 : 0, ky1 = lyLast == LAST ? 1 : 0;
    const int kx0 = l.x == 0 ? -1 : 0, kx1 = l.x == LAST ? 1 : 0;
    const int kz0 = l.z == 0 ? -1 : 0, kz1 = l.z == LAST ? 1 : 0;
    for (int cy = c.y + ky0; cy <= cyLast + ky1; ++cy)
        for (int kz = kz0; kz <= kz1; ++kz)
            for (int kx = kx0; kx <= kx1; ++kx) {
                Chunk* chunk = map.GetChunk(Vector3i(c.x + kx, cy, c.z + kz));
                if (chunk && changes->ViewOf(*chunk) == ChunkChanges::View::Current)
                    changes->LightChanged(*chunk);
            }
}

bool LightComputerUtils::SetLightDirty(Map& map, Vector3i pos) {
    ChunkChanges* changes = map.chunkChanges();
    if (!changes) return false;  // nothing shows the chunks
    Vector3i c = Chunk::ToChunkPosition(pos), l = Chunk::ToLocalPosition(pos);
    // Per axis the chunks whose one-cell border holds the cell.
    int x0 = l.x == 0 ? -1 : 0, x1 = l.x == LAST ? 1 : 0;
    int y0 = l.y == 0 ? -1 : 0, y1 = l.y == LAST ? 1 : 0;
    int z0 = l.z == 0 ? -1 : 0, z1 = l.z == LAST ? 1 : 0;
    bool ownMarked = false;
    for (int kz = z0; kz <= z1; ++kz)
        for (int ky = y0; ky <= y1; ++ky)
            for (int kx = x0; kx <= x1; ++kx) {
                Vector3i k(kx, ky, kz);
                const bool own = kx == 0 && ky == 0 && kz == 0;
                Chunk* chunk = map.GetChunk(c + k);
                if (!chunk) continue;
                const ChunkChanges::View view = changes->ViewOf(*chunk);
                if (view == ChunkChanges::View::None) continue;
                if (view == ChunkChanges::View::Waiting) {
                    ownMarked |= own;
                    continue;
                }
                if (!HasBlockNear(*chunk, pos, l, k)) continue;
                changes->LightChanged(*chunk);
                ownMarked |= own;
            }
    return ownMarked;
}
