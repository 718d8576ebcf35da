#pragma once
#include <memory>

#include "mesh/MeshBuilder.h"
#include "platform/Mesh.h"
#include "world/Chunk.h"

// Walks a chunk's cells and lets each block type append its faces to the one
// shared mesh builder.
class ChunkBuilder {
public:
    // Shared by every chunk build; builds run one at a time on the main thread.
    static MeshBuilder meshData;

    // Full build into `mesh` (or a new mesh); none, with `mesh` dropped, when
    // the chunk shows no face.
    static std::unique_ptr<Mesh> BuildChunk(std::unique_ptr<Mesh> mesh, Chunk& chunk);
    // Replaces only the colours of `mesh`. False (mesh untouched) when the
    // colour count no longer matches its vertices: its blocks changed since the
    // last full build, so only a full build can bring it up to date.
    static bool BuildChunkLighting(Mesh& mesh, Chunk& chunk);

    static void Build(Chunk& chunk, bool onlyLight);

private:
    // A cube boxed in by opaque cubes, or a fluid boxed in by blocks, shows
    // nothing; skipping it early changes no output.
    static bool IsBoxedIn(int cell);
};
