/*
 * Holds the fixed shape of a crossed plant and the calls that append it to a mesh. The three
 * tables belong together: vertex k takes normal k, and the indices refer to that order, so
 * reordering one means changing the others. Light is added last and on its own, which lets a
 * light-only pass skip the geometry.
 */
#pragma once
#include <array>

#include <glm/glm.hpp>

#include "mesh/MeshBuilder.h"
#include "world/Block.h"
#include "world/Map.h"
#include "world/Vector3i.h"

// Geometry of a crossed plant: two upright quads along the cell's diagonals,
// each drawn from both sides, lit flat by the plant's own cell.
class CrossBuilder {
public:
    // Vertices 0 to 3 span the plane x = z, 4 to 7 the plane x = -z.
    static constexpr std::array<glm::vec3, 8> vertices{{{-0.5f, -0.5f, -0.5f},
                                                        {-0.5f, 0.5f, -0.5f},
                                                        {0.5f, 0.5f, 0.5f},
                                                        {0.5f, -0.5f, 0.5f},
                                                        {-0.5f, -0.5f, 0.5f},
                                                        {-0.5f, 0.5f, 0.5f},
                                                        {0.5f, 0.5f, -0.5f},
                                                        {0.5f, -0.5f, -0.5f}}};
    // Each normal is perpendicular to its quad's plane and serves both of its sides.
    static constexpr std::array<glm::vec3, 8> normals{{{-0.7f, 0, 0.7f},
                                                       {-0.7f, 0, 0.7f},
                                                       {-0.7f, 0, 0.7f},
                                                       {-0.7f, 0, 0.7f},
                                                       {0.7f, 0, 0.7f},
                                                       {0.7f, 0, 0.7f},
                                                       {0.7f, 0, 0.7f},
                                                       {0.7f, 0, 0.7f}}};
    // Each row is one quad: two triangles, then the same two with reversed winding, as 2,1,0 and
    // 0,1,2, so back-face culling hides neither side.
    static constexpr std::array<int, 24> indices{2, 1, 0, 3, 2, 0, 0, 2, 3, 0, 1, 2,
                                                 6, 5, 4, 7, 6, 4, 4, 6, 7, 4, 5, 6};

    static void Build(Vector3i localPos, Vector3i worldPos, Map& map, MeshBuilder& mesh,
                      bool onlyLight);
    static void BuildCross(glm::vec3 localPos, Vector3i worldPos, const Map& map,
                           MeshBuilder& mesh);
    static void BuildCrossLight(const Map& map, Vector3i pos, MeshBuilder& mesh);
};
