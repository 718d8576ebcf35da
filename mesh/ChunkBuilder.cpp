#include "mesh/ChunkBuilder.h"

#include "mesh/BlockBuild.h"
#include "mesh/CubeBuilder.h"
#include "world/Map.h"

MeshBuilder ChunkBuilder::meshData;

std::unique_ptr<Mesh> ChunkBuilder::BuildChunk(std::unique_ptr<Mesh> mesh, Chunk& chunk) {
    Build(chunk, false);
    return meshData.ToMesh(std::move(mesh));
}

bool ChunkBuilder::BuildChunkLighting(Mesh& mesh, Chunk& chunk) {
    Build(chunk, true);
    if (meshData.colors.size() != mesh.vertices().size()) return false;
    mesh.SetColors(meshData.colors);
    return true;
}

bool ChunkBuilder::IsBoxedIn(int i) {
    const CellCache& cells = meshData.cells;
    uint8_t flags = cells.GetFlags(i);
    // What hides each face: an opaque cube for a cube, any block for a fluid.
    uint8_t hiddenBy = (flags & CellCache::CUBE)    ? CellCache::OPAQUE_CUBE
                       : (flags & CellCache::FLUID) ? CellCache::SOLID
                                                    : 0;
    uint8_t all = 0xFF;
    for (int step : CubeBuilder::steps) all &= cells.GetFlags(i + step);
    return hiddenBy && (all & hiddenBy) == hiddenBy;
}

void ChunkBuilder::Build(Chunk& chunk, bool onlyLight) {
    meshData.Clear();
    // A chunk of air needs no cells.
    bool any = false;
    for (int i = 0; i < Chunk::CELLS && !any; ++i)
        any = (chunk.GetPacked(i & 15, (i >> 4) & 15, i >> 8) >> 2) != 0;
    if (!any) return;

    Map& map = chunk.GetMap();
    CellCache& cells = meshData.cells;
    cells.Load(map, chunk.GetPosition());
    Vector3i origin = Chunk::ToWorldPosition(chunk.GetPosition(), Vector3i::zero);
    for (int z = 0; z < Chunk::SIZE_Z; ++z)
        for (int y = 0; y < Chunk::SIZE_Y; ++y) {
            // The world's bottom layer is stored but never drawn.
            if (origin.y + y < 1) continue;
            int row = cells.IndexOf(origin + Vector3i(0, y, z));
            for (int x = 0; x < Chunk::SIZE_X; ++x) {
                int i = row + x;
                if (cells.GetFlags(i) & CellCache::EMPTY) continue;
                if (IsBoxedIn(i)) continue;
                const Block* block = map.Decode(cells.Packed(i)).block;
                Vector3i local(x, y, z);
                BuildBlock(*block, local, origin + local, map, meshData, onlyLight);
            }
        }
    cells.Unload();
}
