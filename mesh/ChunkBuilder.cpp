#include "mesh/ChunkBuilder.h"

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

void ChunkBuilder::Build(Chunk& chunk, bool onlyLight) {
    meshData.Clear();
    Map& map = chunk.GetMap();
    Vector3i origin = Chunk::ToWorldPosition(chunk.GetPosition(), Vector3i::zero);
    for (int z = 0; z < Chunk::SIZE_Z; ++z)
        for (int y = 0; y < Chunk::SIZE_Y; ++y) {
            // The world's bottom layer is stored but never drawn.
            if (origin.y + y < 1) continue;
            for (int x = 0; x < Chunk::SIZE_X; ++x) {
                uint16_t packed = chunk.GetPacked(x, y, z);
                if ((packed >> 2) == 0) continue;  // air
                const Block* block = map.Decode(packed).block;
                Vector3i local(x, y, z);
                block->Build(local, origin + local, map, meshData, onlyLight);
            }
        }
}
