#pragma once
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Material.h"

// The mesh drawer: draws its object's mesh, sub-mesh i with materials[i].
class MeshRenderer : public Component {
public:
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    bool isVisible = false;  // set by the renderer each frame it is drawn
};
