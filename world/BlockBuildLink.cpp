// Each block type hands its faces to its geometry builder.
#include "mesh/CactusBuilder.h"
#include "mesh/CrossBuilder.h"
#include "mesh/CubeBuilder.h"
#include "mesh/FluidBuilder.h"
#include "world/Block.h"

// Forwards its arguments unchanged. The cube itself is not among them, so the builder cannot read
// this object's faces through its parameters.
void Cube::Build(Vector3i localPos, Vector3i worldPos, Map& map, MeshBuilder& mesh,
                 bool onlyLight) const {
    CubeBuilder::Build(localPos, worldPos, map, mesh, onlyLight);
}
void Cross::Build(Vector3i localPos, Vector3i worldPos, Map& map, MeshBuilder& mesh,
                  bool onlyLight) const {
    CrossBuilder::Build(localPos, worldPos, map, mesh, onlyLight);
}
void Cactus::Build(Vector3i localPos, Vector3i worldPos, Map& map, MeshBuilder& mesh,
                   bool onlyLight) const {
    CactusBuilder::Build(localPos, worldPos, map, mesh, onlyLight);
}
// As in the other three, the local position goes before the world one; both are Vector3i, so
// swapping them would still compile.
void Fluid::Build(Vector3i localPos, Vector3i worldPos, Map& map, MeshBuilder& mesh,
                  bool onlyLight) const {
    FluidBuilder::Build(localPos, worldPos, map, mesh, onlyLight);
}
