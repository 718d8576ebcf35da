// Each block type hands its faces to its geometry builder; filled in by the meshing code.
#include "world/Block.h"

void Cube::Build(Vector3i, Vector3i, Map&, MeshBuilder&, bool) const {}
void Cross::Build(Vector3i, Vector3i, Map&, MeshBuilder&, bool) const {}
void Cactus::Build(Vector3i, Vector3i, Map&, MeshBuilder&, bool) const {}
void Fluid::Build(Vector3i, Vector3i, Map&, MeshBuilder&, bool) const {}
