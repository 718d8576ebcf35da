/*
 * Pins down how blocks, the cell values that refer to them and the set that numbers them answer
 * queries. A BlockData pairs a block pointer with a direction, and a BlockSet turns that pair into
 * a number and back. Some tests take their blocks from a MapWorld, while others fill a set of
 * their own. These call SetAtlases first, then add blocks, and number them last through OnEnable
 * or Renumber, because adding a block leaves its id at -1.
 */
#include <gtest/gtest.h>

#include "MapWorld.h"
#include "services/Log.h"
#include "world/BlockData.h"
#include "world/CubeFace.h"

namespace {
// Declared ahead of its definition because the constructor below already calls it.
void Mark(Cube& c);
// A cube whose six faces are told apart by their x.
struct MarkedCube : Cube {
    MarkedCube() { Mark(*this); }
};
void Mark(Cube& c) {
    c.forward = {0, 0, 1, 1};
    c.back = {1, 0, 1, 1};
    c.right = {2, 0, 1, 1};
    c.left = {3, 0, 1, 1};
    c.up = {4, 0, 1, 1};
    c.down = {5, 0, 1, 1};
}
}  // namespace

// With no block to ask, the answers are fixed: an empty cell lets light through, blocks nothing
// and emits nothing.
TEST(BlockData, DefaultIsTransparentAir) {
    BlockData air;
    EXPECT_TRUE(air.IsEmpty());
    EXPECT_TRUE(air.IsAlpha());
    EXPECT_FALSE(air.IsSolid());
    EXPECT_FALSE(air.IsFluid());
    EXPECT_EQ(air.GetLight(), 0);
    EXPECT_EQ(air.GetDirection(), BlockDirection::Z_PLUS);
}

TEST(BlockData, AnswersFromItsBlock) {
    MapWorld w;
    // Glass is both alpha and solid, water is alpha but not solid, so neither flag can be derived
    // from the other.
    struct Case {
        const Block* block;
        bool alpha, solid, fluid;
        int light;
    } cases[] = {
        {w.stone, false, true, false, 0},
        {w.glass, true, true, false, 0},
        {w.water, true, false, true, 0},
        {w.lamp, false, true, false, 15},
    };
    for (auto& c : cases) {
        BlockData d(c.block);
        // The block's name goes into the message because EXPECT lets the loop run on, and a
        // failure must tell which row it came from.
        EXPECT_FALSE(d.IsEmpty()) << c.block->GetName();
        EXPECT_EQ(d.IsAlpha(), c.alpha) << c.block->GetName();
        EXPECT_EQ(d.IsSolid(), c.solid) << c.block->GetName();
        EXPECT_EQ(d.IsFluid(), c.fluid) << c.block->GetName();
        EXPECT_EQ(d.GetLight(), c.light) << c.block->GetName();
        EXPECT_EQ(d.GetDirection(), BlockDirection::Z_PLUS);
    }
}

TEST(Block, SetLightClampsToFifteen) {
    Cube c;
    // Values beyond either end are pulled to the nearest limit, 200 to 15 and -3 to 0, while the
    // limits themselves pass unchanged. Only the first pair spells out its type; the others take
    // theirs from it.
    for (auto [in, out] : {std::pair{200, 15}, {7, 7}, {15, 15}, {0, 0}, {-3, 0}}) {
        c.SetLight(in);
        EXPECT_EQ(c.GetLight(), out) << in;
    }
}

TEST(Block, TypesAndPreviewFaces) {
    MarkedCube cube;
    Cross cross;
    // Each kind of block keeps its picture in a different place, so the faces are filled in before
    // the previews are compared with them.
    cross.SetFace({0.5f, 0, 0.5f, 0.5f});
    Cactus cactus;
    cactus.side = {1, 1, 1, 1};
    Fluid fluid;
    fluid.face = {2, 2, 2, 2};
    EXPECT_EQ(cube.GetPreviewFace(), cube.forward);
    EXPECT_EQ(cross.GetPreviewFace(), cross.GetFace());
    EXPECT_EQ(cactus.GetPreviewFace(), cactus.side);
    EXPECT_EQ(fluid.GetPreviewFace(), fluid.face);
    EXPECT_TRUE(cube.IsSolid());
    EXPECT_FALSE(cross.IsSolid());
    EXPECT_TRUE(cactus.IsSolid());
    EXPECT_FALSE(fluid.IsSolid());
}

TEST(Cube, TransformFaceTable) {
    using F = CubeFace;
    using D = BlockDirection;
    // The order here must match the columns of shown below. For example, the Front row at index 1
    // says that a block turned to X_PLUS shows its own Left face on the world's front.
    const D dirs[] = {D::Z_PLUS, D::X_PLUS, D::Z_MINUS, D::X_MINUS};
    struct Row {
        F world;
        F shown[4];
    } table[] = {
        {F::Front, {F::Front, F::Left, F::Back, F::Right}},
        {F::Back, {F::Back, F::Right, F::Front, F::Left}},
        {F::Right, {F::Right, F::Front, F::Left, F::Back}},
        {F::Left, {F::Left, F::Back, F::Right, F::Front}},
        {F::Top, {F::Top, F::Top, F::Top, F::Top}},
        {F::Bottom, {F::Bottom, F::Bottom, F::Bottom, F::Bottom}},
    };
    for (auto& row : table)
        for (int d = 0; d < 4; ++d)
            EXPECT_EQ(Cube::TransformFace(row.world, dirs[d]), row.shown[d])
                << "world face " << int(row.world) << " direction " << d;
}

TEST(Cube, ForwardShowsOnTheSideItsDirectionNames) {
    MarkedCube c;
    // Forward has turned to +x, so the world's front shows the left face, in agreement with the
    // Front row of the table above.
    EXPECT_EQ(c.GetFace(CubeFace::Front, BlockDirection::X_PLUS), c.left);
    EXPECT_EQ(c.GetFace(CubeFace::Top, BlockDirection::X_MINUS), c.up);
    EXPECT_EQ(c.GetFace(CubeFace::Bottom, BlockDirection::Z_MINUS), c.down);
    EXPECT_EQ(c.GetFace(CubeFace::Front, BlockDirection::Z_PLUS), c.forward);  // +z
    EXPECT_EQ(c.GetFace(CubeFace::Right, BlockDirection::X_PLUS), c.forward);  // +x
    EXPECT_EQ(c.GetFace(CubeFace::Back, BlockDirection::Z_MINUS), c.forward);  // -z
    EXPECT_EQ(c.GetFace(CubeFace::Left, BlockDirection::X_MINUS), c.forward);  // -x
}

TEST(Cactus, SidesShowSideAndEndsShowSlice) {
    Cactus c;
    c.side = {1, 0, 1, 1};
    c.slice = {2, 0, 1, 1};
    for (CubeFace f : {CubeFace::Front, CubeFace::Back, CubeFace::Right, CubeFace::Left})
        EXPECT_EQ(c.GetFace(f), c.side) << int(f);
    EXPECT_EQ(c.GetFace(CubeFace::Top), c.slice);
    EXPECT_EQ(c.GetFace(CubeFace::Bottom), c.slice);
    // A value that is neither a side nor an end yields a default rectangle instead of throwing.
    EXPECT_EQ(c.GetFace(CubeFace(6)), TextureRect{});
}

TEST(BlockSet, EnablingNumbersBlocksAndTakesAtlasAlpha) {
    BlockSet set;
    auto a0 = std::make_shared<Atlas>(), a1 = std::make_shared<Atlas>(),
         a2 = std::make_shared<Atlas>();
    a2->SetAlpha(true);
    set.SetAtlases({a0, a1, a2});
    Cube& first = AddBlock<Cube>(set, "First", a0);
    // The plant skips a1 on purpose: it becomes block 1 but atlas 2, so a mix-up of the two
    // numberings would show.
    Cross& plant = AddBlock<Cross>(set, "Plant", a2);
    EXPECT_EQ(plant.GetBlockId(), -1);  // Add does not number
    // Enabling assigns ids in the order of adding, sets each atlas index from its place in the
    // list, and carries the atlas's alpha over to the block.
    set.OnEnable();
    EXPECT_EQ(first.GetBlockId(), 0);
    EXPECT_EQ(first.GetAtlasID(), 0);
    EXPECT_FALSE(first.IsAlpha());
    EXPECT_EQ(plant.GetBlockId(), 1);
    EXPECT_EQ(plant.GetAtlasID(), 2);
    EXPECT_TRUE(plant.IsAlpha());
}

TEST(BlockSet, LooksUpByExactNameAndByIndex) {
    BlockSet set;
    auto atlas = std::make_shared<Atlas>();
    set.SetAtlases({atlas});
    Cube& stone = AddBlock<Cube>(set, "Stone", atlas);
    Cube& wood1 = AddBlock<Cube>(set, "Wood", atlas);
    Cube& wood2 = AddBlock<Cube>(set, "Wood", atlas);
    set.Renumber();

    // Names may repeat: the single lookup returns the block added first, the plural one returns
    // them all in the order of adding.
    EXPECT_EQ(set.GetBlock("Wood"), &wood1);
    EXPECT_EQ(set.GetBlocks("Wood"), (std::vector<const Block*>{&wood1, &wood2}));
    EXPECT_EQ(set.GetBlock("wood"), nullptr);
    EXPECT_TRUE(set.GetBlocks("wood").empty());
    EXPECT_EQ(set.GetBlock("Water"), nullptr);

    EXPECT_EQ(set.GetCount(), 3);
    EXPECT_EQ(set.GetBlock(0), &stone);
    EXPECT_EQ(set.GetBlock(2), &wood2);
    // With three blocks the last index is 2, so 3 is the first one past the end. Bad indices give
    // null, not an exception.
    EXPECT_EQ(set.GetBlock(3), nullptr);
    EXPECT_EQ(set.GetBlock(-1), nullptr);
}

TEST(BlockSet, RefusesABlockWhoseAtlasIsNotInTheSet) {
    MapWorld w;
    auto stray = std::make_unique<Cube>();
    stray->SetName("Stray");
    stray->SetAtlas(MakeTestAtlas("Elsewhere", false));
    EXPECT_THROW(w.blockSet->Add(std::move(stray)), std::invalid_argument);
    // Replacing the atlases under blocks that use them is refused at numbering.
    w.blockSet->SetAtlases({MakeTestAtlas("Other", false)});
    EXPECT_THROW(w.blockSet->Renumber(), std::invalid_argument);
}

TEST(BlockSet, MaterialsFollowAtlasOrder) {
    BlockSet set;
    auto a0 = std::make_shared<Atlas>(), a1 = std::make_shared<Atlas>();
    a0->SetMaterial(std::make_shared<Material>());
    a1->SetMaterial(std::make_shared<Material>());
    set.SetAtlases({a0, a1});
    // The argument is the length of the result, not a limit on it: two atlases asked for three
    // slots leave the last one null, and asking for one slot drops the second material.
    auto mats = set.GetMaterials(3);
    ASSERT_EQ(mats.size(), 3u);
    EXPECT_EQ(mats[0], a0->GetMaterial());
    EXPECT_EQ(mats[1], a1->GetMaterial());
    EXPECT_EQ(mats[2], nullptr);
    EXPECT_EQ(set.GetMaterials(1).size(), 1u);
}

TEST(BlockSet, FindOrWarnLogsEachMissingNameOnce) {
    MapWorld w;
    Log log;
    log.SetEcho(false);
    EXPECT_EQ(w.blockSet->FindOrWarn("Stone", log), w.stone);
    EXPECT_EQ(log.lineCount(), 0u);
    EXPECT_EQ(w.blockSet->FindOrWarn("Leaves", log), nullptr);
    // The repeated miss still returns null but adds no line, so Leaves and Sand together make two
    // lines.
    EXPECT_EQ(w.blockSet->FindOrWarn("Leaves", log), nullptr);
    EXPECT_EQ(w.blockSet->FindOrWarn("Sand", log), nullptr);
    // An ASSERT, because the next line reads the front of the ring, which must not be empty.
    ASSERT_EQ(log.lineCount(), 2u);
    EXPECT_NE(log.ring().front().find("\"Leaves\""), std::string::npos) << log.ring().front();
}

TEST(BlockSet, PacksCellsInSixteenBits) {
    MapWorld w;
    // The casts give the list a single element type, which the loop needs to deduce it.
    for (const Block* b : {(const Block*)nullptr, (const Block*)w.stone, (const Block*)w.lamp})
        for (auto dir : {BlockDirection::Z_PLUS, BlockDirection::X_MINUS}) {
            BlockData d(b, dir);
            EXPECT_EQ(w.blockSet->Unpack(w.blockSet->Pack(d)), d);
        }
    // Zero stands for the empty cell, so zero-filled storage reads as air.
    EXPECT_EQ(w.blockSet->Pack(BlockData()), 0);
    Cube stranger;  // never numbered in this set
    EXPECT_THROW(w.blockSet->Pack(BlockData(&stranger)), std::invalid_argument);
}
