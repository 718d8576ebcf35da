#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Mesh.h"

// The mesh holder: keeps the mesh its object draws.
class MeshFilter : public Component {
public:
    std::unique_ptr<Mesh> mesh;
};
