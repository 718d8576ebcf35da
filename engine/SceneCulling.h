#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/CameraMatrices.h"
#include "engine/Ref.h"

class Mesh;
class MeshRenderer;
class Scene;

// One mesh renderer inside the view this frame.
struct DrawItem {
    MeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    float distance = 0;  // from the camera to the mesh's box centre
};

// Finds the mesh renderers inside a camera's view and tells objects when
// their renderer comes into or goes out of view. Shared by both backends so
// that headless runs see the same visibility as windowed ones.
class SceneCulling {
public:
    // Without a view (no camera) nothing is visible.
    void Update(Scene& scene, const CameraView* view, std::vector<DrawItem>& out);
    // The same list without sending anything or changing what counts as seen.
    void Collect(const Scene& scene, const CameraView& view, std::vector<DrawItem>& out);
    size_t visibleCount() const { return visible_.size(); }

private:
    // Passes are numbered across every culling, so a renderer's marks from
    // one never read as another's.
    static inline uint64_t lastPass_ = 0;
    std::vector<Ref<MeshRenderer>> visible_, next_, entered_, left_;
    std::vector<uint8_t> regionSeen_;  // per region of the boxes: out, crossing or in
};
