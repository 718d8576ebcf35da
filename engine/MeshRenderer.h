#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Material.h"

class MeshFilter;

// The mesh drawer: draws its object's mesh, sub-mesh i with materials[i].
class MeshRenderer : public Component {
public:
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    bool isVisible = false;  // set by the renderer each frame it is drawn
    // Block and sun light where the object stands, 0..1 each, for "Lit"
    // materials (models; chunk meshes carry light per vertex). Full daylight
    // unless something measures it (see LightProbe).
    glm::vec2 light{0.0f, 1.0f};
    // For an object that never moves and whose mesh changes only with a
    // RefreshBounds call after it (chunks): culling keeps its world box
    // instead of working it out every frame.
    bool isStatic = false;
    // A chunk mesh (static, in the chunk layout) names the chunk of its
    // parent's space it fills, so that a backend may draw it with its
    // region's other chunks (engine/MeshRegion.h). Set before its first frame.
    std::optional<glm::ivec3> chunkCell;
    void RefreshBounds();
    // After a new mesh or new colours: RefreshBounds, and the backend sends
    // the mesh to the GPU at its next frame even when out of view, so that a
    // chunk mesh's CPU copy goes soon (Mesh::releaseAfterUpload).
    void MeshChanged();

    // The object's mesh holder, found once.
    MeshFilter* filter() const;

private:
    friend class RendererBoxes;
    friend class Scene;
    friend class SceneCulling;
    // The culling pass that last found it in view, and the one that last
    // saw it among the renderers in view the pass before.
    uint64_t inViewPass_ = 0;
    uint64_t wasInViewPass_ = 0;
    size_t visibleSlot_ = 0;  // in the culling's list of the pass before
    mutable MeshFilter* filter_ = nullptr;
    glm::mat4 model_{1.0f};     // of a static renderer, when its box was made
    size_t slot_ = ~size_t(0);  // in the scene's box list
    bool boxStale_ = true;
    bool uploadQueued_ = false;
};
