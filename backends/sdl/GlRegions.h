#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "backends/sdl/GlResources.h"
#include "engine/RangeAllocator.h"

struct DrawItem;
struct Material;
class MeshRenderer;
class Transform;

// Chunk meshes drawn a region at a time (engine/MeshRegion.h): per region and
// material one vertex buffer and one light buffer hold the chunks' quads
// back to back, each chunk a sub-allocated range. With multi-draw one call
// draws exactly the ranges of the chunks in view; without it (OpenGL ES 3
// bare) one plain draw spans them, split only where a long stretch out of
// view lies between them. Quads are four vertices in a row that a shared
// index pattern draws, so ranges move (repack, grow) by a copy on the GPU and
// need no base vertex. A freed range reads as degenerate quads until a
// repack closes it. A light-only change rewrites only the chunk's ranges of
// the light buffers.
class GlRegions {
public:
    struct Arena;
    struct Draw {
        GLuint vao = 0;
        const glm::mat4* model = nullptr;
        const Material* material = nullptr;
        uint32_t firstRange = 0, ranges = 0;  // in rangeCounts() and rangeOffsets()
        GLsizei indices = 0;                  // over all its ranges
        float distance = 0;                   // from the camera to the region's centre
    };

    explicit GlRegions(std::shared_ptr<GlContextToken> context);
    ~GlRegions();
    GlRegions(const GlRegions&) = delete;
    GlRegions& operator=(const GlRegions&) = delete;

    // Whether the renderer's mesh is drawn here rather than on its own.
    static bool Takes(const MeshRenderer& renderer, const Mesh& mesh);
    // Sends what changed (see SyncMesh); false when the mesh has nothing to
    // draw or cannot be sent (its CPU copy gone). With `show` (the item of
    // this renderer and mesh), its ranges are in view this frame.
    bool Sync(MeshRenderer& renderer, Mesh& mesh, int& colorUploads, int& geometryUploads,
              const DrawItem* show = nullptr);
    // The draws of the arenas shown since the last call: with `multi` one per
    // arena holding exactly its shown ranges (touching ones joined), else one
    // range a draw, spanning short gaps.
    void TakeDraws(glm::vec3 camera, bool multi, std::vector<Draw>& out);
    // Per range of the draws last taken: index count and byte offset into the pattern.
    const std::vector<GLsizei>& rangeCounts() const { return counts_; }
    const std::vector<const void*>& rangeOffsets() const { return offsets_; }

    // Buffers in use (a region's material each), for tests.
    size_t arenaCount() const;

private:
    struct Member;  // a mesh's ranges
    struct Key {
        const Transform* parent;
        glm::ivec3 region;
        const Material* material;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    std::shared_ptr<Arena> ArenaFor(const Key& key);
    void Show(const DrawItem& item, const Member& member);
    void EnsurePattern(uint32_t quads);
    // Degenerate quads over `quads` quads of `buffer` from `first`.
    void Zero(GLuint buffer, uint32_t first, uint32_t quads);

    std::shared_ptr<GlContextToken> context_;
    std::unordered_map<Key, std::weak_ptr<Arena>, KeyHash> arenas_;
    std::vector<Arena*> shown_;
    uint64_t frame_ = 1;
    GLuint pattern_ = 0, patternVao_ = 0;  // indices of quads 0, 1, 2, ...
    uint32_t patternQuads_ = 0;
    std::vector<PackedVertex> stageVertices_;
    std::vector<PackedLight> stageLights_;
    std::vector<uint8_t> zeros_;
    std::vector<GLsizei> counts_;
    std::vector<const void*> offsets_;
    friend struct Arena;
};
