/*
 * Picks the geometry builder by the block's kind and passes position, map, mesh and the light-only
 * switch on unchanged.
 */
#include "mesh/BlockBuild.h"

#include "mesh/CactusBuilder.h"
#include "mesh/CrossBuilder.h"
#include "mesh/CubeBuilder.h"
#include "mesh/FluidBuilder.h"

void BuildBlock(const Block& block, Vector3i localPos, Vector3i worldPos, Map& map,
                MeshBuilder& mesh, bool onlyLight) {
    // There is no default: a kind without a case here appends nothing to the mesh.
    switch (block.GetKind()) {
        case Block::Kind::Cube:
            CubeBuilder::Build(localPos, worldPos, map, mesh, onlyLight);
            return;
        case Block::Kind::Cross:
            CrossBuilder::Build(localPos, worldPos, map, mesh, onlyLight);
            return;
        // The block itself is not passed on: CactusBuilder reads it again at worldPos, so both
        // must name the same cell.
        case Block::Kind::Cactus:
            CactusBuilder::Build(localPos, worldPos, map, mesh, onlyLight);
            return;
        case Block::Kind::Fluid:
            FluidBuilder::Build(localPos, worldPos, map, mesh, onlyLight);
            return;
    }
}
