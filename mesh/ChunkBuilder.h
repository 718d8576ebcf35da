#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Mesh.h"
#include "mesh/CellCache.h"
#include "world/Chunk.h"

class BlockSet;

// Meshes one chunk: every visible face written once, straight into the
// packed chunk layout (engine/PackedVertex.h) of a staging area that keeps
// its capacity between builds; the mesh then takes an exact-size copy.
// Chunks that cannot show a face are found before anything is loaded.
class ChunkBuilder {
public:
    // Full build into `mesh` (or a new mesh); none, with `mesh` dropped, when
    // the chunk shows no face.
    static std::unique_ptr<Mesh> BuildChunk(std::unique_ptr<Mesh> mesh, Chunk& chunk);
    // Replaces only the light of `mesh`, from the faces its full build
    // noted (no face tests, only the light the faces read is loaded; after a
    // change of a neighbour's outer layer the faces are tested again). False
    // (mesh untouched) when the chunk's cells changed since that build: only
    // a full build can bring it up to date.
    static bool BuildChunkLighting(Mesh& mesh, Chunk& chunk);

    // What a build's face tests were worked out from: the version of the
    // chunk's cells and a hash of the border versions of the 26 around it.
    struct Stamp {
        uint32_t own = 0, around = 0;
    };
    static Stamp StampOf(const Chunk& chunk);

    // A full build in two halves, so that the faces can be worked out on a
    // worker thread: TakeSnapshot copies what the faces read (the flags and
    // light of the cells around the chunk, its own cells: 26 KiB) on the
    // thread that owns the map; BuildSnapshot makes the mesh from the copy and the block set on
    // any thread, never reading the map, the same mesh BuildChunk would have
    // made then (none when nothing shows).
    struct Snapshot {
        CellCache::Loaded cells;
        const BlockSet* blocks = nullptr;
        Stamp stamp;
        bool showsNothing = false;
    };
    static std::unique_ptr<Snapshot> TakeSnapshot(const Chunk& chunk);
    static std::unique_ptr<Mesh> BuildSnapshot(const Snapshot& snapshot);

private:
    // What one block value (block and direction) writes, worked out the
    // first time a build meets it.
    struct Look {
        uint8_t atlas = 0;
        uint8_t glow = 0;  // a light-giving cube's own level, in 180ths
        // Per face (a plant uses face 0), corner k's texture coordinates, u | v << 16.
        std::array<std::array<uint32_t, 4>, 6> uv{};
    };
    // One builder per thread; each build starts from an empty staging.
    struct Staging {
        Staging();
        // Room for the most a chunk can show; pages are touched only as used.
        std::unique_ptr<PackedVertex[]> vertices;
        std::unique_ptr<PackedLight[]> lights;
        std::unique_ptr<uint32_t[]> recipe;          // stamp, rows read, a word per face
        size_t faces = 0;                            // recipe words written
        std::vector<std::vector<PackedQuad>> quads;  // per atlas, grown to the highest seen
        size_t count = 0;                            // vertices (or lights) written
        CellCache cells;
        // By block value: 1 + index into `looks`, 0 not worked out in this build.
        std::unique_ptr<uint8_t[]> lookOf;
        std::vector<uint16_t> looked;
        std::vector<Look> looks;
        Look spare;  // past 255 block values in one chunk, looks are not kept
        const Look& LookOf(const BlockSet* blocks, uint16_t packed);
    };
    static Staging& staging();
    static void Build(Chunk& chunk, bool onlyLight);
    // The faces of loaded cells into the thread's staging (with
    // `onlyLight`, their light and recipe alone), the recipe stamped `stamp`.
    static void Faces(Staging& st, const CellCache::Loaded& cells, const BlockSet* blocks,
                      Stamp stamp, bool onlyLight);
    // The staging's faces as a mesh; none when there are none.
    static std::unique_ptr<Mesh> ToMesh(std::unique_ptr<Mesh> mesh);
};
