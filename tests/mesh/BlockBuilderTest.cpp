/*
 * Places blocks in a small test world, builds the mesh of their chunk and checks the faces,
 * texture coordinates and corner colours that come out. Every test but the light-only one goes
 * through BuildCell, which picks one cell's quads out of the chunk mesh and renumbers their
 * indices from zero, so expectations read as if the cell had been built alone. Faces come as runs
 * of four vertices, so for a cell that shows all six, face f starts at vertex 4 * f. The
 * light-only test compares whole-chunk arrays before and after a recolouring instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mesh/ChunkBuilder.h"
#include "support/TestWorld.h"

namespace {

// Cube corners by CubeFace, as drawn.
const glm::vec3 CUBE[6][4] = {
    {{-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}},
    {{0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}},
    {{0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}},
    {{-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}},
    {{0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}},
    {{-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, -0.5f}},
};

// Same face order as CUBE: the two tables are read with one index, so a reordering must touch
// both.
const glm::vec3 NORMALS[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};

// One block to place, and what its own part of the mesh must hold. Neighbours marked -1 are placed
// but not measured.
struct Cell {
    const char* block;  // block name in the test set
    Vector3i pos;
    int faces;  // expected visible faces of this cell; -1 when only a neighbour
};

struct FaceCase {
    const char* name;
    std::vector<Cell> cells;
};

// The faces one cell adds to its chunk's mesh, in the order written.
struct CellMesh {
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    std::vector<std::vector<int>> indices;  // per atlas, renumbered from the cell's first vertex
    // An atlas past the end of the list counts as zero indices, so a cell that came out empty
    // gives a plain mismatch instead of a read out of range.
    size_t IndexCount(int atlas) const {
        return size_t(atlas) < indices.size() ? indices[size_t(atlas)].size() : 0;
    }
};

// Builds the cell's chunk and keeps the quads of `world`: a quad belongs to
// the cell its centre sits in, a little behind the face.
CellMesh BuildCell(Map& map, Vector3i world) {
    CellMesh out;
    std::unique_ptr<Mesh> mesh =
        ChunkBuilder::BuildChunk(nullptr, *map.GetChunk(Chunk::ToChunkPosition(world)));
    // A build with no faces gives no mesh. The caller then sees zero vertices, which fails its
    // count check cleanly.
    if (!mesh) return out;
    Mesh::Arrays a = mesh->Unpacked();
    glm::vec3 local(Chunk::ToLocalPosition(world));
    // Maps a chunk vertex to its number within the cell; -1 marks vertices of other cells.
    std::vector<int> renumber(a.vertices.size(), -1);
    // Steps by whole quads, which relies on the builders writing four consecutive vertices for
    // each face.
    for (size_t q = 0; q + 3 < a.vertices.size(); q += 4) {
        glm::vec3 centre =
            (a.vertices[q] + a.vertices[q + 1] + a.vertices[q + 2] + a.vertices[q + 3]) / 4.0f;
        // Moving a quarter cell against the normal settles which side owns a shared plane. At x =
        // 5.5, a face with normal +1 gives 5.25 and rounds to cell 5, while one with normal -1
        // gives 5.75 and rounds to cell 6. An inset cactus side at 5.4375 gives 5.1875 and still
        // lands in cell 5.
        if (glm::round(centre - 0.25f * a.normals[q]) != local) continue;
        for (size_t k = q; k < q + 4; ++k) {
            renumber[k] = int(out.vertices.size());
            out.vertices.push_back(a.vertices[k]);
            out.normals.push_back(a.normals[k]);
            out.uv.push_back(a.uv[k]);
            out.colors.push_back(a.colors[k]);
        }
    }
    // Keeps one list per sub-mesh even where the cell adds nothing, so the position in the list is
    // still the atlas number. The order of the indices is kept too, as some tests compare it
    // exactly.
    out.indices.resize(a.triangles.size());
    for (size_t s = 0; s < a.triangles.size(); ++s)
        for (int i : a.triangles[s])
            if (renumber[size_t(i)] >= 0) out.indices[s].push_back(renumber[size_t(i)]);
    return out;
}

// The arrays are matched by position, so a builder that forgets one attribute for a face would
// shift that attribute for the faces after it.
void ExpectParallel(const CellMesh& m) {
    EXPECT_EQ(m.uv.size(), m.vertices.size());
    EXPECT_EQ(m.normals.size(), m.vertices.size());
    EXPECT_EQ(m.colors.size(), m.vertices.size());
}

// A face corner lies at the rectangle's corner, give or take the inset.
void ExpectCorner(glm::vec2 uv, glm::vec2 corner) {
    // The tolerance must exceed the inset yet stay far below a tile: 0.002 is under a hundredth of
    // a 0.25 wide tile, so a wrong corner or rectangle still fails.
    EXPECT_NEAR(uv.x, corner.x, 0.002f);
    EXPECT_NEAR(uv.y, corner.y, 0.002f);
}

}  // namespace

TEST(BlockBuilders, VisibleFacesPerCell) {
    // Counts are per cell, not per pair. In the basin case the measured water has stone at -x, +x,
    // -z and below, and water at +z; the one open side is the top, hence 1. Pairs such as stone
    // and glass list different counts because hiding is not mutual.
    const FaceCase cases[] = {
        {"lone stone", {{"Stone", {5, 5, 5}, 6}}},
        {"two stones hide the face between them",
         {{"Stone", {5, 5, 5}, 5}, {"Stone", {6, 5, 5}, 5}}},
        {"two see-through cubes keep both inner faces",
         {{"Glass", {5, 5, 5}, 6}, {"Glass", {5, 6, 5}, 6}}},
        {"stone beside glass keeps its face, glass hides its own",
         {{"Stone", {5, 5, 5}, 6}, {"Glass", {5, 5, 6}, 5}}},
        {"stone keeps its face toward water, water hides its face toward stone",
         {{"Stone", {5, 5, 5}, 6}, {"Water", {6, 5, 5}, 5}}},
        {"water hides its faces toward water", {{"Water", {5, 5, 5}, 5}, {"Water", {5, 5, 6}, 5}}},
        {"water hides its face toward a plant",
         {{"Water", {5, 5, 5}, 5}, {"Plant", {5, 6, 5}, -1}}},
        {"water in a basin shows only its top",
         {{"Water", {5, 5, 5}, 1},
          {"Stone", {4, 5, 5}, -1},
          {"Stone", {6, 5, 5}, -1},
          {"Stone", {5, 5, 4}, -1},
          {"Water", {5, 5, 6}, -1},
          {"Stone", {5, 4, 5}, -1}}},
        {"stacked cacti drop the faces between them, keep every side",
         {{"Cactus", {5, 5, 5}, 5}, {"Cactus", {5, 6, 5}, 5}}},
        {"cactus sides show even against stone",
         {{"Cactus", {5, 5, 5}, 5}, {"Stone", {6, 5, 5}, -1}, {"Stone", {5, 4, 5}, -1}}},
        {"cactus top shows under glass", {{"Cactus", {5, 5, 5}, 6}, {"Glass", {5, 6, 5}, 6}}},
        {"stone beside a cactus keeps its face",
         {{"Stone", {5, 5, 5}, 6}, {"Cactus", {5, 5, 6}, 6}}},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        // The whole group goes in before the first build, since a face's visibility depends on
        // blocks that may stand later in the list.
        for (const Cell& cell : c.cells)
            w.map->SetBlock(w.blockSet->GetBlock(cell.block), cell.pos);
        for (const Cell& cell : c.cells) {
            if (cell.faces < 0) continue;
            CellMesh m = BuildCell(*w.map, cell.pos);
            ExpectParallel(m);
            // A face is four vertices and two triangles, so 5 visible faces mean 20 vertices and
            // 30 indices. Counting the indices under the block's own atlas also catches faces
            // filed under another one.
            EXPECT_EQ(m.vertices.size(), size_t(4 * cell.faces)) << "cell " << cell.pos.ToString();
            int atlas = w.blockSet->GetBlock(cell.block)->GetAtlasID();
            EXPECT_EQ(m.IndexCount(atlas), size_t(6 * cell.faces));
        }
    }
}

TEST(BlockBuilders, CrossAlwaysEmitsBothQuadsFromBothSides) {
    TestWorld w;
    w.map->SetBlock(w.plant, 5, 5, 5);
    // The second pass keeps the plant and surrounds it with stone; the same expectations must
    // hold, because a cross never hides a quad behind a neighbour.
    for (bool boxedIn : {false, true}) {
        if (boxedIn)
            for (Vector3i d : Vector3i::directions) w.map->SetBlock(w.stone, Vector3i(5, 5, 5) + d);
        CellMesh m = BuildCell(*w.map, {5, 5, 5});
        ExpectParallel(m);
        EXPECT_EQ(m.vertices.size(), 8u);
        ASSERT_GE(m.indices.size(), 3u);  // the plant's atlas is 2
        // Two quads, two sides, six indices a side make 24. Both sides share the quad's four
        // vertices, which is why there are 8 vertices and not 16.
        EXPECT_EQ(m.indices[2].size(), 24u);
        EXPECT_EQ(m.indices[2][0], 2);
        // The first quad takes indices 0 to 11, so entry 12 opens the second quad, whose vertices
        // start at 4: 4 + 2 = 6.
        EXPECT_EQ(m.indices[2][12], 6);
        EXPECT_EQ(m.vertices[2], glm::vec3(5.5f, 5.5f, 5.5f));
        // Flat light: eight equal colours.
        for (const glm::vec4& c : m.colors) EXPECT_EQ(c, m.colors[0]);
    }
}

TEST(BlockBuilders, CubeFacesComeInTableOrderAtTheCellsLocalPosition) {
    TestWorld w;
    // Negative and past-the-border coordinates on purpose: -3 + 16 = 13, 20 - 16 = 4, 17 - 16 = 1.
    // Plain truncating division would put x in the wrong chunk.
    Vector3i world(-3, 20, 17);  // local (13, 4, 1)
    w.map->SetBlock(w.stone, world);
    CellMesh m = BuildCell(*w.map, world);
    ASSERT_EQ(m.vertices.size(), 24u);
    glm::vec3 local(13, 4, 1);
    for (int f = 0; f < 6; ++f)
        for (int v = 0; v < 4; ++v) {
            size_t k = size_t(4 * f + v);
            EXPECT_EQ(m.vertices[k], local + CUBE[size_t(f)][size_t(v)]);
            EXPECT_EQ(m.normals[k], NORMALS[f]);
        }
    // First face (Front): rectangle `forward` from (xMax, yMin) round to (xMin, yMin).
    ExpectCorner(m.uv[0], {0.25f, 0.0f});
    ExpectCorner(m.uv[3], {0.0f, 0.0f});
    // Each face with first vertex b gives b+2, b+1, b, b+3, b+2, b. The order within a triangle
    // sets its winding, so a reordering is not harmless even if the same vertices are used.
    EXPECT_EQ(m.indices[0], (std::vector<int>{2,  1,  0,  3,  2,  0,  6,  5,  4,  7,  6,  4,
                                              10, 9,  8,  11, 10, 8,  14, 13, 12, 15, 14, 12,
                                              18, 17, 16, 19, 18, 16, 22, 21, 20, 23, 22, 20}));
}

TEST(BlockBuilders, CubeDirectionTurnsItsSideTextures) {
    TestWorld w;
    w.map->SetBlock(BlockData(w.stone, BlockDirection::X_PLUS), {5, 5, 5});
    CellMesh m = BuildCell(*w.map, {5, 5, 5});
    // World Front shows the `left` rectangle, world Right the `forward` one; Top stays `up`.
    ExpectCorner(m.uv[0], {1.0f, 0.0f});
    // Four vertices a face: 0 starts Front, 8 starts Right and 16 starts Top.
    ExpectCorner(m.uv[8], {0.25f, 0.0f});
    ExpectCorner(m.uv[16], {0.25f, 0.25f});
}

TEST(BlockBuilders, CactusSidesSitOneSixteenthInside) {
    TestWorld w;
    w.map->SetBlock(w.cactus, 0, 5, 0);
    CellMesh m = BuildCell(*w.map, {0, 5, 0});
    ASSERT_EQ(m.vertices.size(), 24u);
    // Half a cell less a sixteenth: 0.5 - 0.0625 = 0.4375. The cell sits at local x and z of 0, so
    // the numbers are the bare offsets.
    EXPECT_FLOAT_EQ(m.vertices[0].z, 0.4375f);   // Front
    EXPECT_FLOAT_EQ(m.vertices[4].z, -0.4375f);  // Back
    EXPECT_FLOAT_EQ(m.vertices[8].x, 0.4375f);   // Right
    EXPECT_FLOAT_EQ(m.vertices[16].y, 5.5f);     // Top spans the whole cell
    EXPECT_FLOAT_EQ(m.vertices[16].x, 0.5f);
    ExpectCorner(m.uv[0], {0.25f, 0.5f});  // side
    ExpectCorner(m.uv[16], {0.5f, 0.5f});  // slice
}

TEST(BlockBuilders, LightOnlyBuildWritesTheSameColoursAndNothingElse) {
    TestWorld w;
    Map& map = *w.map;
    const Block* kinds[] = {w.stone, w.glass, w.water, w.cactus, w.plant, w.lamp};
    int i = 0;
    // Twelve cells use each of the six kinds twice, and the height alternates between 3 and 4, so
    // neighbours meet both side by side and diagonally.
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 3; ++z, ++i) map.SetBlock(kinds[i % 6], {x, 3 + (i % 2), z});
    // The light field reaches at least one cell past the blocks on every side, into the chunks at
    // x = -1 and z = -1, because corner colours sample there.
    for (int x = -1; x < 6; ++x)
        for (int y = 0; y < 8; ++y)
            for (int z = -1; z < 5; ++z)
                map.GetLightmap().SetLight(uint8_t((x * 7 + y * 3 + z) % 16), x, y, z);
    // One column gets a sun ray, so the alpha channel varies as well.
    map.GetSunLightmap().SetSunHeight(5, 1, 1);
    Chunk& chunk = *map.GetChunk({0, 0, 0});
    std::unique_ptr<Mesh> mesh = ChunkBuilder::BuildChunk(nullptr, chunk);
    ASSERT_NE(mesh, nullptr);
    Mesh::Arrays full = mesh->Unpacked();
    // Taken before the recolouring: an unchanged version afterwards shows that the geometry was
    // not rewritten, which equal vertices alone would not prove.
    uint64_t geometry = mesh->geometryVersion();
    ASSERT_TRUE(ChunkBuilder::BuildChunkLighting(*mesh, chunk));
    Mesh::Arrays light = mesh->Unpacked();
    EXPECT_EQ(light.colors, full.colors);
    EXPECT_EQ(light.vertices, full.vertices);
    EXPECT_EQ(mesh->geometryVersion(), geometry);
}

TEST(BlockBuilders, SmoothLightSamplesThreeOrFourCellsInFrontOfTheCorner) {
    struct Case {
        const char* name;
        const char* a;  // block names; nullptr: air
        const char* b;
        float expected;  // in light levels
    };
    // Four different levels make a dropped or doubled sample visible. With the diagonal the mean
    // is 30 / 4 = 7.5, without it 18 / 3 = 6. An opaque side's own level still counts; only the
    // diagonal can drop out.
    const Case cases[] = {
        {"open corner: four cells", nullptr, nullptr, (3 + 6 + 9 + 12) / 4.0f},
        {"both sides opaque: diagonal hidden", "Stone", "Stone", (3 + 6 + 9) / 3.0f},
        {"one side opaque: four cells", "Stone", nullptr, (3 + 6 + 9 + 12) / 4.0f},
        {"see-through side: four cells", "Stone", "Glass", (3 + 6 + 9 + 12) / 4.0f},
    };
    // Top vertex (0.5, 0.5, -0.5) of the cube at (0, 10, 0).
    const Vector3i base(0, 11, 0), a(1, 11, 0), b(0, 11, -1), corner(1, 11, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        Map& map = *w.map;
        map.SetBlock(w.stone, 0, 10, 0);
        if (c.a) map.SetBlock(w.blockSet->GetBlock(c.a), a);
        if (c.b) map.SetBlock(w.blockSet->GetBlock(c.b), b);
        LightMap& light = map.GetLightmap();
        light.SetLight(3, base);
        light.SetLight(6, a);
        light.SetLight(9, b);
        light.SetLight(12, corner);
        // Top is the fifth face, (0.5, 0.5, -0.5) its vertex 0.
        CellMesh m = BuildCell(map, {0, 10, 0});
        ASSERT_EQ(m.colors.size(), 24u);
        // Vertex 16 is 4 * 4 + 0, the first vertex of the fifth face.
        glm::vec4 color = m.colors[16];
        EXPECT_FLOAT_EQ(color.x, c.expected / 15);
        EXPECT_FLOAT_EQ(color.z, c.expected / 15);
        EXPECT_FLOAT_EQ(color.w, 1.0f / 15);  // no sun ray anywhere
    }
}

// A coordinate on a tile's edge rounds past it now and then when the face is
// drawn, sampling the next tile or the atlas's far side: a thin stray line.
TEST(BlockBuilders, FaceCoordinatesStayOffTileEdges) {
    TestWorld w;
    // Spaced four cells apart within one chunk, so no block hides another's faces.
    const Vector3i cells[] = {{5, 5, 5}, {9, 5, 5}, {13, 5, 5}, {5, 5, 9}};
    w.map->SetBlock(w.stone, cells[0]);
    w.map->SetBlock(w.cactus, cells[1]);
    w.map->SetBlock(w.plant, cells[2]);
    w.map->SetBlock(w.water, cells[3]);
    for (Vector3i pos : cells) {
        CellMesh m = BuildCell(*w.map, pos);
        // Without this, a cell that built nothing would pass, as the loop below would have no
        // coordinates to check.
        ASSERT_FALSE(m.uv.empty()) << "cell " << pos.x << " " << pos.z;
        // The test atlases are 4 x 4 tiles.
        for (size_t k = 0; k < m.uv.size(); ++k) {
            // Scaling by 4 puts tile edges on whole numbers: 0.25 becomes 1 and fails, while a
            // slightly inset 0.251 becomes 1.004 and passes.
            glm::vec2 cell = m.uv[k] * 4.0f;
            EXPECT_NE(cell.x, std::round(cell.x))
                << "vertex " << k << " of " << pos.x << " " << pos.z;
            EXPECT_NE(cell.y, std::round(cell.y))
                << "vertex " << k << " of " << pos.x << " " << pos.z;
        }
    }
}
