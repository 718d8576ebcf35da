#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

class Component;
class MeshRenderer;

// The scene's mesh renderers with their world boxes in one flat array, so
// that culling thousands of chunks reads contiguous memory. Static
// renderers' boxes are made once and again after RefreshBounds; the others
// are left to the reader, who works them out each frame. Runs of RUN boxes
// in a row (a column's chunks come one after another) keep the union of
// their static boxes, so culling throws out a run with one test. Static
// boxes also fall into regions of the world by their centre (REGION_SIZE
// blocks a side), each keeping the union of its boxes, so culling settles a
// region wholly in or out of view with one test.
class RendererBoxes {
public:
    enum Kind : uint32_t { Empty = 0, Static = 1, Moving = 2 };
    static constexpr uint32_t NO_REGION = ~0u;
    struct Box {
        glm::vec3 min{0.0f};
        Kind kind = Empty;
        glm::vec3 max{0.0f};
        uint32_t region = NO_REGION;  // of a static box: in regions()
    };
    static constexpr float REGION_SIZE = 64.0f;
    struct Region {
        glm::vec3 min{0.0f};
        uint32_t members = 0;  // none: a free entry
        glm::vec3 max{0.0f};
    };

    static constexpr size_t RUN = 16;
    struct Run {
        glm::vec3 min{0.0f};
        bool anyStatic = false;
        glm::vec3 max{0.0f};
        bool anyMoving = false;  // its boxes are read each frame: test them one by one
    };

    // Brings the list up to `renderers` (the scene's, in scene order).
    void Sync(const std::vector<Component*>& renderers, uint64_t version);
    void MarkStale(MeshRenderer& renderer) { stale_.push_back(&renderer); }

    const std::vector<Box>& boxes() const { return boxes_; }
    const std::vector<Run>& runs() const { return runs_; }
    const std::vector<Region>& regions() const { return regions_; }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    // The model matrix a static box was made with.
    static const glm::mat4& ModelOf(const MeshRenderer& r);

private:
    struct CellHash {
        size_t operator()(const glm::ivec3& c) const;
    };
    static constexpr size_t FETCH_AHEAD = 16;  // renderers asked for ahead of the one read
    static const size_t& SlotOf(const Component* c);
    // Boxes made again since the regions were last counted, beyond a
    // REGROW_SHARE-th of all, have them counted again.
    static constexpr size_t REGROW_SHARE = 4;
    Box Make(MeshRenderer& r);
    void Gather(size_t run);
    uint32_t RegionAt(const glm::ivec3& cell);
    // The regions' boxes and members again from the boxes; empty ones freed.
    void GatherRegions();
    void FreeEmptyRegions();
    std::vector<Box> boxes_, oldBoxes_;
    std::vector<Run> runs_;
    std::vector<Region> regions_;
    std::vector<glm::ivec3> regionCells_;  // each region's cell
    std::unordered_map<glm::ivec3, uint32_t, CellHash> regionIndex_;
    std::vector<uint32_t> freeRegions_;
    size_t grownRegions_ = 0;
    std::vector<MeshRenderer*> renderers_;
    std::vector<MeshRenderer*> stale_;
    uint64_t version_ = ~uint64_t(0);
};
