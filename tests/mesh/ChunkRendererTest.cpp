#include <gtest/gtest.h>

#include "backends/headless/HeadlessBackend.h"
#include "engine/MeshRenderer.h"
#include "mesh/ChunkBuilder.h"
#include "mesh/ChunkMeshes.h"
#include "mesh/ChunkRenderer.h"
#include "support/TestWorld.h"

namespace {

// A renderer for the chunk at `chunkPos`, marked for a full build.
ChunkRenderer& MarkDirty(TestWorld& w, Vector3i chunkPos) {
    w.map->SetDirty(chunkPos);
    return *w.Renderer(chunkPos);
}

}  // namespace

TEST(ChunkRenderer, ObjectIsNamedByChunkAndSitsUnderTheMap) {
    TestWorld w;
    w.map->SetBlock(w.stone, -5, 40, 3);  // chunk (-1, 2, 0)
    ChunkRenderer& r = MarkDirty(w, {-1, 2, 0});
    GameObject& o = r.gameObject();
    EXPECT_EQ(o.name(), "(-1 2 0)");
    EXPECT_EQ(o.transform().parent(), &w.mapObject->transform());
    EXPECT_EQ(o.transform().localPosition, glm::vec3(-16, 32, 0));
    ASSERT_EQ(o.components().size(), 3u);
    EXPECT_NE(dynamic_cast<MeshFilter*>(o.components()[0].get()), nullptr);
    auto* drawer = dynamic_cast<MeshRenderer*>(o.components()[1].get());
    ASSERT_NE(drawer, nullptr);
    EXPECT_FALSE(drawer->castShadows);
    EXPECT_FALSE(drawer->receiveShadows);
    EXPECT_EQ(o.components()[2].get(), &r);
    EXPECT_EQ(r.blockSet, w.blockSet);
    EXPECT_EQ(r.chunk, w.map->GetChunk({-1, 2, 0}));
    EXPECT_TRUE(r.dirty());
    EXPECT_FALSE(r.lightDirty());

    w.Frame();
    EXPECT_FALSE(r.dirty());
    ASSERT_NE(r.filter->mesh, nullptr);
    EXPECT_EQ(r.filter->mesh->vertexCount(), 24u);
    // Vertices are chunk-local: world x -5 is local 11.
    EXPECT_EQ(r.filter->mesh->Unpacked().vertices[0], glm::vec3(10.5f, 7.5f, 3.5f));
}

TEST(ChunkRenderer, EmptyChunkDropsItsObjectAndComesBackUnderTheSameName) {
    TestWorld w;
    w.map->SetBlock(w.stone, 3, 20, 3);
    w.map->SetBlock(BlockData(), 3, 20, 3);  // the chunk exists but holds only air
    ChunkRenderer& r = MarkDirty(w, {0, 1, 0});
    GameObject* old = &r.gameObject();
    w.Frame();
    EXPECT_EQ(w.Renderer({0, 1, 0}), nullptr);
    EXPECT_EQ(w.engine.scene().Find("(0 1 0)"), nullptr);

    // Light marking skips the chunk meanwhile; a new mark makes a fresh object.
    w.map->SetBlock(w.stone, 3, 20, 3);
    ChunkRenderer& again = MarkDirty(w, {0, 1, 0});
    EXPECT_EQ(again.gameObject().name(), "(0 1 0)");
    w.Frame();
    ASSERT_EQ(w.Renderer({0, 1, 0}), &again);
    EXPECT_EQ(w.engine.scene().Find("(0 1 0)"), &again.gameObject());
    (void)old;
}

TEST(ChunkRenderer, MarkAfterTheEmptyBuildInTheSameFrameIsNotLost) {
    // The object of an emptied chunk goes at the end of the frame; a block
    // placed later in that frame must get a renderer that survives it.
    TestWorld w;
    w.map->SetBlock(w.stone, 3, 20, 3);
    ChunkRenderer& r = MarkDirty(w, {0, 1, 0});
    w.map->SetBlock(BlockData(), 3, 20, 3);
    r.Build();  // what the frame's update does: finds no face, destroys the object
    EXPECT_EQ(w.Renderer({0, 1, 0}), nullptr);
    w.map->SetBlock(w.stone, 3, 21, 3);
    ChunkRenderer& fresh = MarkDirty(w, {0, 1, 0});
    EXPECT_NE(&fresh, &r);
    w.Frame();
    ASSERT_EQ(w.Renderer({0, 1, 0}), &fresh);
    EXPECT_NE(fresh.filter->mesh, nullptr);
}

TEST(ChunkRenderer, BottomLayerIsNeverDrawn) {
    TestWorld w;
    w.Fill(w.stone, {0, 0, 0}, {15, 0, 15});
    MarkDirty(w, {0, 0, 0});
    w.Frame();
    EXPECT_EQ(w.Renderer({0, 0, 0}), nullptr);
}

TEST(ChunkRenderer, FullRebuildClearsBothFlagsInOneFrame) {
    TestWorld w;
    w.map->SetBlock(w.stone, 3, 3, 3);
    ChunkRenderer& r = MarkDirty(w, {0, 0, 0});
    r.SetLightDirty();
    w.Frame();
    EXPECT_FALSE(r.dirty());
    EXPECT_FALSE(r.lightDirty());
    ASSERT_NE(r.filter->mesh, nullptr);
}

TEST(ChunkRenderer, LightOnlyRebuildReplacesColoursAlone) {
    TestWorld w;
    w.Fill(w.stone, {2, 1, 2}, {6, 3, 6});
    w.map->SetBlock(w.plant, 4, 4, 4);
    w.map->SetBlock(w.water, 1, 2, 1);
    ChunkRenderer& r = MarkDirty(w, {0, 0, 0});
    w.Frame();
    Mesh& mesh = *r.filter->mesh;
    Mesh::Arrays before = mesh.Unpacked();
    uint64_t geometry = mesh.geometryVersion(), colorVersion = mesh.colorVersion();

    w.map->GetLightmap().SetLight(15, 4, 4, 4);
    w.map->GetLightmap().SetLight(15, 4, 5, 4);
    r.SetLightDirty();
    w.Frame();
    ASSERT_EQ(r.filter->mesh.get(), &mesh);
    EXPECT_FALSE(r.lightDirty());
    EXPECT_EQ(mesh.geometryVersion(), geometry);
    EXPECT_NE(mesh.colorVersion(), colorVersion);
    Mesh::Arrays after = mesh.Unpacked();
    EXPECT_EQ(after.vertices, before.vertices);
    EXPECT_EQ(after.uv, before.uv);
    EXPECT_EQ(after.triangles, before.triangles);
    EXPECT_NE(after.colors, before.colors);

    // The colours equal those of a full build of the same blocks, in order.
    EXPECT_EQ(after.colors, ChunkBuilder::BuildChunk(nullptr, *r.chunk)->Unpacked().colors);
}

TEST(ChunkRenderer, LightOnlyRebuildOfChangedBlocksFallsBackToAFullBuild) {
    // Blocks written with the plain store (no rebuild mark) make the mesh's
    // geometry stale; new colours alone would not match its vertices.
    TestWorld w;
    w.map->SetBlock(w.stone, 3, 3, 3);
    ChunkRenderer& r = MarkDirty(w, {0, 0, 0});
    w.Frame();
    w.map->SetBlock(w.stone, 8, 8, 8);
    r.SetLightDirty();
    w.Frame();
    ASSERT_NE(r.filter->mesh, nullptr);
    EXPECT_EQ(r.filter->mesh->vertexCount(), 48u);
    EXPECT_EQ(r.filter->mesh->packedLights().size(), 48u);
}

TEST(ChunkRenderer, SubMeshesFollowTheHighestAtlasSeen) {
    TestWorld w;
    w.map->SetBlock(w.stone, 3, 3, 3);   // atlas 0
    w.map->SetBlock(w.plant, 40, 3, 3);  // atlas 2, chunk (2, 0, 0)
    ChunkRenderer& plants = MarkDirty(w, {2, 0, 0});
    w.Frame();
    ChunkRenderer& stones = MarkDirty(w, {0, 0, 0});
    w.Frame();
    ASSERT_NE(stones.filter->mesh, nullptr);
    EXPECT_EQ(plants.filter->mesh->subMeshCount(), 3);
    EXPECT_EQ(stones.filter->mesh->subMeshCount(), 3);
    EXPECT_TRUE(stones.filter->mesh->Triangles(1).empty());
    EXPECT_TRUE(stones.filter->mesh->Triangles(2).empty());
    auto& materials = stones.gameObject().GetComponent<MeshRenderer>()->materials;
    ASSERT_EQ(materials.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(materials[size_t(i)], w.blockSet->GetAtlases()[size_t(i)]->GetMaterial());
}

TEST(ChunkRenderer, NewRendererWaitsForAMark) {
    TestWorld w;
    w.map->SetBlock(w.stone, 3, 3, 3);
    ChunkRenderer* r = &ChunkMeshes::RendererInstance(*w.map->GetChunk({0, 0, 0}));
    EXPECT_FALSE(r->dirty());
    w.Frame();
    EXPECT_EQ(r->filter->mesh, nullptr);
    EXPECT_EQ(w.Renderer({0, 0, 0}), r);
}

TEST(ChunkRenderer, CellsAreBuiltInZYXOrder) {
    TestWorld w;
    // Emission order follows z, then y, then x; each lone cube gives 24 vertices.
    w.map->SetBlock(w.stone, 9, 1, 0);
    w.map->SetBlock(w.stone, 0, 5, 0);
    w.map->SetBlock(w.stone, 0, 1, 7);
    auto v = ChunkBuilder::BuildChunk(nullptr, *w.map->GetChunk({0, 0, 0}))->Unpacked().vertices;
    ASSERT_EQ(v.size(), 72u);
    const glm::vec3 firstCorner(-0.5f, -0.5f, 0.5f);  // of the Front face
    EXPECT_EQ(glm::vec3(9, 1, 0), v[0] - firstCorner);
    EXPECT_EQ(glm::vec3(0, 5, 0), v[24] - firstCorner);
    EXPECT_EQ(glm::vec3(0, 1, 7), v[48] - firstCorner);
}

TEST(ChunkRenderer, MeshDropsItsCpuCopyOnceSentAndStillTakesNewLight) {
    TestWorld w;
    std::unique_ptr<Backend> backend = CreateHeadlessBackend();
    w.engine.SetBackend(backend.get());
    w.map->SetBlock(w.stone, 3, 3, 3);
    ChunkRenderer& r = MarkDirty(w, {0, 0, 0});
    w.Frame();
    Mesh& mesh = *r.filter->mesh;
    EXPECT_TRUE(mesh.cpuDataReleased());
    EXPECT_TRUE(mesh.packedVertices().empty());
    EXPECT_EQ(mesh.vertexCount(), 24u);  // counts and bounds stay for culling and light
    EXPECT_EQ(mesh.boundsMax(), glm::vec3(3.5f));
    uint64_t geometry = mesh.geometryVersion(), colors = mesh.colorVersion();

    w.map->GetLightmap().SetLight(9, 3, 4, 3);
    r.SetLightDirty();
    w.Frame();
    EXPECT_EQ(r.filter->mesh.get(), &mesh);
    EXPECT_EQ(mesh.geometryVersion(), geometry);
    EXPECT_NE(mesh.colorVersion(), colors);
    EXPECT_TRUE(mesh.packedLights().empty()) << "sent and dropped again";

    // Blocks changed behind its back: light alone no longer fits, a full build runs.
    w.map->SetBlock(w.stone, 8, 8, 8);
    r.SetLightDirty();
    w.Frame();
    EXPECT_EQ(r.filter->mesh->vertexCount(), 48u);
}
