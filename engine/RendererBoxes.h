#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

class Component;
class MeshRenderer;

// The scene's mesh renderers with their world boxes in one flat array, so
// that culling thousands of chunks reads contiguous memory. Static
// renderers' boxes are made once and again after RefreshBounds; the others
// are left to the reader, who works them out each frame. Runs of RUN boxes
// in a row (a column's chunks come one after another) keep the union of
// their static boxes, so culling throws out a run with one test.
class RendererBoxes {
public:
    enum Kind : uint32_t { Empty = 0, Static = 1, Moving = 2 };
    struct Box {
        glm::vec3 min{0.0f};
        Kind kind = Empty;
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
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    // The model matrix a static box was made with.
    static const glm::mat4& ModelOf(const MeshRenderer& r);

private:
    static Box Make(MeshRenderer& r);
    void Gather(size_t run);
    std::vector<Box> boxes_;
    std::vector<Run> runs_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<MeshRenderer*> stale_;
    uint64_t version_ = ~uint64_t(0);
};
