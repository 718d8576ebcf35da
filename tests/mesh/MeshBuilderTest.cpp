/*
 * Checks how face data is gathered and turned into a mesh. BuildUtils appends indices, texture
 * coordinates and vertices to a MeshBuilder's lists, one index list per atlas, and ToMesh moves
 * the result into a new or reused Mesh. The last test covers the colour a cell's light gives to
 * vertices.
 */
#include <gtest/gtest.h>

#include "mesh/BuildUtils.h"
#include "mesh/MeshBuilder.h"
#include "support/TestWorld.h"

TEST(MeshBuilder, IndexArrayGrowsToHighestAtlasAndKeepsLengthOnClear) {
    MeshBuilder mesh;
    mesh.GetIndices(2).push_back(7);
    // Asking for atlas 2 creates lists 0 to 2, as the position in the array is the atlas number. A
    // later request for atlas 0 must not shrink it.
    ASSERT_EQ(mesh.indices.size(), 3u);
    mesh.GetIndices(0).push_back(1);
    EXPECT_EQ(mesh.indices.size(), 3u);
    EXPECT_EQ(mesh.indices[0], std::vector<int>{1});
    EXPECT_EQ(mesh.indices[2], std::vector<int>{7});

    mesh.vertices.push_back({1, 2, 3});
    mesh.Clear();
    EXPECT_TRUE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size(), 3u);
    for (auto& list : mesh.indices) EXPECT_TRUE(list.empty());
}

TEST(MeshBuilder, ToMeshOfNothingDropsTheMesh) {
    MeshBuilder mesh;
    // Creates two empty lists but no vertices: index lists alone do not make a mesh, and a mesh
    // passed in is not handed back.
    mesh.GetIndices(1);
    EXPECT_EQ(mesh.ToMesh(std::make_unique<Mesh>()), nullptr);
    EXPECT_EQ(mesh.ToMesh(nullptr), nullptr);
}

TEST(MeshBuilder, ToMeshReusesTheGivenMeshAndWritesEverySubMesh) {
    MeshBuilder mesh;
    BuildUtils::AddFaceIndices(mesh.GetIndices(1), 0);
    mesh.vertices.assign(4, glm::vec3(1));
    mesh.normals.assign(4, glm::vec3(0, 1, 0));
    mesh.uv.assign(4, glm::vec2(0.5f));
    mesh.colors.assign(4, glm::vec4(0.25f));

    auto old = std::make_unique<Mesh>();
    // Leftovers larger than the new content: nine vertices and five sub-meshes must shrink to four
    // and two, or stale data would be drawn.
    old->SetVertices(std::vector<glm::vec3>(9, glm::vec3(5)));
    old->SetSubMeshCount(5);
    // Kept because the move below empties `old`; the address proves that the same object comes
    // back.
    Mesh* raw = old.get();
    auto out = mesh.ToMesh(std::move(old));
    ASSERT_EQ(out.get(), raw);
    EXPECT_EQ(out->vertices().size(), 4u);
    EXPECT_EQ(out->colors(), mesh.colors);
    EXPECT_EQ(out->normals(), mesh.normals);
    EXPECT_EQ(out->uv(), mesh.uv);
    ASSERT_EQ(out->subMeshCount(), 2);
    // Atlas 0 has no faces but keeps an empty sub-mesh, so that sub-mesh 1 still stands for atlas
    // 1.
    EXPECT_TRUE(out->GetTriangles(0).empty());
    EXPECT_EQ(out->GetTriangles(1), (std::vector<int>{2, 1, 0, 3, 2, 0}));
}

TEST(BuildUtils, FaceIndicesUvAndOffsets) {
    std::vector<int> list;
    BuildUtils::AddFaceIndices(list, 8);
    EXPECT_EQ(list, (std::vector<int>{10, 9, 8, 11, 10, 8}));

    MeshBuilder mesh;
    // The rectangle is x, y, width, height: x runs from 0.5 to 0.75 and y from 0 to 0.5, with its
    // centre at (0.625, 0.25).
    BuildUtils::AddFaceUV(mesh, {0.5f, 0.0f, 0.25f, 0.5f});
    // Corners (xMax, yMin) round to (xMin, yMin), each pulled just inside.
    const glm::vec2 corners4[4] = {{0.75f, 0}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}};
    ASSERT_EQ(mesh.uv.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        glm::vec2 inward = glm::vec2(0.625f, 0.25f) - corners4[k];
        glm::vec2 off = mesh.uv[size_t(k)] - corners4[k];
        // A positive product means that the shift points toward the centre. Corner 0 has inward
        // (-0.125, 0.25), so its x must fall and its y rise; a zero shift fails too.
        EXPECT_GT(off.x * inward.x, 0.0f) << "corner " << k;
        EXPECT_GT(off.y * inward.y, 0.0f) << "corner " << k;
        EXPECT_LT(glm::abs(off.x), 0.25f / 64) << "corner " << k;
        EXPECT_LT(glm::abs(off.y), 0.5f / 64) << "corner " << k;
    }

    std::vector<int> shifted;
    int tri[3] = {0, 2, 1};
    BuildUtils::AddIndices(shifted, tri, 4);
    EXPECT_EQ(shifted, (std::vector<int>{4, 6, 5}));

    glm::vec3 corners[2] = {{-0.5f, 0, 0}, {0.5f, 0, 0}};
    BuildUtils::AddVertices(mesh, corners, {3, 4, 5});
    EXPECT_EQ(mesh.vertices, (std::vector<glm::vec3>{{2.5f, 4, 5}, {3.5f, 4, 5}}));
}

TEST(BuildUtils, BlockColorCarriesBlockLightInRgbAndSunInAlpha) {
    TestWorld w;
    Map& map = *w.map;
    // Never lit, no sun ray: the darkest colour.
    EXPECT_EQ(BuildUtils::GetBlockColor(map, 3, 20, 3), glm::vec4(1.0f / 15));
    // The arguments are height, x, z. Cell y = 20 lies above 10 and gets full sun.
    map.GetSunLightmap().SetSunHeight(10, 3, 3);
    map.GetLightmap().SetLight(15, 3, 20, 3);
    EXPECT_EQ(BuildUtils::GetBlockColor(map, 3, 20, 3), glm::vec4(1.0f));
    // Below the sun height: the spread sun light.
    map.GetSunLightmap().SetLight(6, 3, 9, 3);
    // Block light 9 and sun light 6 differ so that swapped channels would show.
    map.GetLightmap().SetLight(9, 3, 9, 3);
    EXPECT_EQ(BuildUtils::GetBlockColor(map, Vector3i(3, 9, 3)),
              glm::vec4(9.0f / 15, 9.0f / 15, 9.0f / 15, 6.0f / 15));
}
