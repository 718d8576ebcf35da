/*
 * Loads block sets from JSON text and files and checks both what a good one yields and how a bad
 * one is refused. Most bad documents are built with Doc and loaded through LoadError, which turns
 * the loader's exception into a string to compare. The rule throughout is that a fault gives one
 * line that names the source and, where there is one, the entry, and that a refused document
 * leaves the set empty. Further tests cover the shipped blocks, the painted tiles and texture
 * files, and, where the atlas tool is built, whether it and the game give the same message.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "TempDir.h"
#include "engine/Texture.h"
#include "world/BlockSet.h"
#include "world/BlockSetLoader.h"
#include "world/TilePainter.h"

namespace {

// A grid of eight cells with only two tiles named. The unnamed cells are still inside the grid, so
// a face may point at [2, 1], while [4, 0] is one column too far.
const char* ATLAS =
    R"({"name": "terrain", "width": 4, "height": 2, "alpha": false, "tiles": ["stone", "dirt"]})";

std::string Doc(const std::string& atlases, const std::string& blocks) {
    return R"({"atlases": [)" + atlases + R"(], "blocks": [)" + blocks + "]}";
}

// Loads `text` and returns the error message, or "" when it loaded.
std::string LoadError(const std::string& text, BlockSet& set) {
    // Only BlockSetError is turned into text. Any other exception leaves this function and fails
    // the test, so a fault that the loader does not wrap is noticed too.
    try {
        LoadBlockSetText(set, text, "mods/blocks.json");
    } catch (const BlockSetError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// Each case has a single fault in an otherwise acceptable document, so the message can be tied to
// it. A new rule in the loader needs a case here with the entry and the wording it reports.
TEST(BlockSetLoader, MalformedFilesNameTheFileTheEntryAndTheFault) {
    struct Case {
        const char* label;
        // The huge numbers are chosen to look valid if they are cut to a smaller type: 4294967301
        // is 2^32 + 5 and would become light 5, 4294967300 would become width 4, and 4294967296
        // would become column 0. They have to be checked before any narrowing.
        std::string text;
        // Pieces that must each occur somewhere in the message; their order is not checked.
        std::vector<std::string> mentions;
    } cases[] = {
        {"bad JSON",
         "{\"atlases\": [\n  {\"name\": \"a\",,}\n]}",
         {"mods/blocks.json:2:", "bad JSON"}},
        {"not an object", "[1, 2]", {"top level", "must be an object"}},
        {"no blocks list", R"({"atlases": []})", {"top level", "missing field \"blocks\""}},
        {"unknown type",
         Doc(ATLAS,
             R"({"name": "Stone", "type": "Cubee", "atlas": "terrain", "faces": {"all": [0, 0]}})"),
         {"blocks[0] \"Stone\"", "unknown block type \"Cubee\""}},
        {"tile outside its atlas",
         Doc(ATLAS,
             R"({"name": "Dirt", "type": "Cube", "atlas": "terrain", "faces": {"all": [4, 0]}})"),
         {"blocks[0] \"Dirt\"", "[4, 0] outside the 4x2 grid", "\"terrain\""}},
        {"negative tile row",
         Doc(ATLAS,
             R"({"name": "Dirt", "type": "Cross", "atlas": "terrain", "faces": {"face": [0, -1]}})"),
         {"blocks[0] \"Dirt\"", "outside the 4x2 grid"}},
        {"missing block name",
         Doc(ATLAS, R"({"type": "Cube", "atlas": "terrain", "faces": {"all": [0, 0]}})"),
         {"blocks[0]", "missing field \"name\""}},
        {"missing face",
         Doc(ATLAS,
             R"({"name": "Grass", "type": "Cube", "atlas": "terrain", "faces": {"sides": [0, 0], "up": [1, 0]}})"),
         {"blocks[0] \"Grass\"", "missing face \"down\""}},
        {"missing cactus slice",
         Doc(ATLAS,
             R"({"name": "Cactus", "type": "Cactus", "atlas": "terrain", "faces": {"side": [0, 0]}})"),
         {"\"Cactus\"", "missing face \"slice\""}},
        {"missing atlas field",
         Doc(R"({"name": "terrain", "width": 4, "alpha": false, "tiles": []})", ""),
         {"atlases[0] \"terrain\"", "missing field \"height\""}},
        {"duplicate atlas",
         Doc(std::string(ATLAS) + ", " + ATLAS, ""),
         {"atlases[1] \"terrain\"", "duplicate atlas name \"terrain\""}},
        {"light above 15",
         Doc(ATLAS,
             R"({"name": "Lamp", "type": "Cube", "atlas": "terrain", "faces": {"all": [0, 0]}, "light": 16})"),
         {"blocks[0] \"Lamp\"", "light 16 outside 0..15"}},
        {"light below 0",
         Doc(ATLAS,
             R"({"name": "Lamp", "type": "Cube", "atlas": "terrain", "faces": {"all": [0, 0]}, "light": -1})"),
         {"\"Lamp\"", "light -1 outside 0..15"}},
        {"unknown atlas",
         Doc(ATLAS,
             R"({"name": "Sand", "type": "Cube", "atlas": "sandy", "faces": {"all": [0, 0]}})"),
         {"blocks[0] \"Sand\"", "unknown atlas \"sandy\""}},
        {"unknown tile name",
         Doc(R"({"name": "t", "width": 1, "height": 1, "alpha": false, "tiles": ["marble"]})", ""),
         {"atlases[0] \"t\"", "unknown tile \"marble\""}},
        {"too many tiles",
         Doc(R"({"name": "t", "width": 1, "height": 1, "alpha": false, "tiles": ["dirt", "sand"]})",
             ""),
         {"atlases[0] \"t\"", "2 tiles do not fit the 1x1 grid"}},
        {"width of the wrong kind",
         Doc(R"({"name": "t", "width": "8", "height": 1, "alpha": false, "tiles": []})", ""),
         {"atlases[0] \"t\"", "\"width\" must be an integer"}},
        {"unknown blend",
         Doc(R"({"name": "t", "width": 1, "height": 1, "alpha": true, "blend": "Glow", "tiles": []})",
             ""),
         {"atlases[0] \"t\"", "unknown blend \"Glow\""}},
        {"light beyond 32 bits",
         Doc(ATLAS,
             R"({"name": "Lamp", "type": "Cube", "atlas": "terrain", "faces": {"all": [0, 0]}, "light": 4294967301})"),
         {"blocks[0] \"Lamp\"", "light 4294967301 outside 0..15"}},
        {"light beyond 64 bits",
         Doc(ATLAS,
             R"({"name": "Lamp", "type": "Cube", "atlas": "terrain", "faces": {"all": [0, 0]}, "light": 18446744073709551615})"),
         {"blocks[0] \"Lamp\"", "outside 0..15"}},
        {"width beyond 32 bits",
         Doc(R"({"name": "t", "width": 4294967300, "height": 1, "alpha": false, "tiles": []})", ""),
         {"atlases[0] \"t\"", "width 4294967300 outside 1..64"}},
        {"tile column beyond 32 bits",
         Doc(ATLAS,
             R"({"name": "Dirt", "type": "Cube", "atlas": "terrain", "faces": {"all": [4294967296, 0]}})"),
         {"blocks[0] \"Dirt\"", "[4294967296, 0] outside the 4x2 grid"}},
        {"misspelt block field",
         Doc(ATLAS,
             R"({"name": "Lamp", "type": "Cube", "atlas": "terrain", "faces": {"all": [0, 0]}, "ligth": 15})"),
         {"blocks[0] \"Lamp\"", "unknown field \"ligth\""}},
        {"misspelt face beside \"all\"",
         Doc(ATLAS,
             R"({"name": "Grass", "type": "Cube", "atlas": "terrain", "faces": {"all": [0, 0], "uo": [1, 0]}})"),
         {"blocks[0] \"Grass\"", "unknown face \"uo\""}},
        {"face of another block type",
         Doc(ATLAS,
             R"({"name": "Rose", "type": "Cross", "atlas": "terrain", "faces": {"face": [0, 0], "slice": [1, 0]}})"),
         {"blocks[0] \"Rose\"", "unknown face \"slice\""}},
        {"misspelt atlas field",
         Doc(R"({"name": "t", "width": 1, "height": 1, "alpha": false, "tiles": [], "blnd": "Opaque"})",
             ""),
         {"atlases[0] \"t\"", "unknown field \"blnd\""}},
        {"misspelt top-level field",
         R"({"atlases": [], "blocks": [], "blokcs": []})",
         {"top level", "unknown field \"blokcs\""}},
        {"tile grid past the limit",
         Doc(R"({"name": "t", "width": 256, "height": 256, "alpha": false, "tiles": []})", ""),
         {"atlases[0] \"t\"", "tile grid limit 1..64", "width 256"}},
        {"too many atlases",
         [] {
             // Builds 17 atlases, one more than the limit. The names run from a0 to a16, so no two
             // are alike and the duplicate name error cannot come first.
             std::string list;
             for (int i = 0; i < 17; ++i)
                 list += std::string(i ? ", " : "") + R"({"name": "a)" + std::to_string(i) +
                         R"(", "width": 1, "height": 1, "alpha": false, "tiles": []})";
             return Doc(list, "");
         }(),
         {"top level", "17 atlases, over the limit of 16"}},
        {"missing texture file",
         Doc(R"({"name": "t", "width": 1, "height": 1, "alpha": false, "texture": "nowhere.png"})",
             ""),
         {"atlases[0] \"t\"", "nowhere.png"}},
    };
    for (auto& c : cases) {
        // A fresh set for each case, so the emptiness checks below speak about this load alone.
        BlockSet set;
        std::string error = LoadError(c.text, set);
        ASSERT_FALSE(error.empty()) << c.label;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(error.rfind("mods/blocks.json:", 0), 0u) << c.label << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.label << ": " << error;
        for (auto& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << c.label << ": " << error;
        EXPECT_EQ(set.GetCount(), 0) << c.label;  // nothing half-loaded
        // In many cases the atlas is good and only a block is wrong. The atlas must not stay
        // behind either, so the loader has to fill the set after the whole document has passed.
        EXPECT_TRUE(set.GetAtlases().empty()) << c.label;
    }
}

TEST(BlockSetLoader, MissingFileIsAnError) {
    BlockSet set;
    try {
        LoadBlockSet(set, "/nonexistent/blocks.json");
        // Reached only when the load did not throw. FAIL also returns from the test.
        FAIL() << "loaded a missing file";
    } catch (const BlockSetError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/blocks.json"), std::string::npos);
    }
}

TEST(BlockSetLoader, ReadsTypesTilesLightAndAtlasesInOrder) {
    BlockSet set;
    // The document mixes two atlases and three block types, so that an atlas number, a tile
    // rectangle or a transparency taken from the wrong entry shows up.
    LoadBlockSetText(set,
                     Doc(std::string(ATLAS) + R"(, {"name": "clear", "width": 2, "height": 1,
        "alpha": true, "blend": "Transparent", "tiles": ["water", "glass"]})",
                         R"({"name": "Grass", "type": "Cube", "atlas": "terrain",
                                  "faces": {"sides": [1, 0], "up": [0, 0], "down": [2, 1]}},
                                 {"name": "Water", "type": "Fluid", "atlas": "clear", "faces": {"face": [0, 0]}},
                                 {"name": "Torch", "type": "Cross", "atlas": "clear", "faces": {"face": [1, 0]}, "light": 14})"),
                     "test.json");
    set.Renumber();
    ASSERT_EQ(set.GetAtlases().size(), 2u);
    const Atlas& clear = *set.GetAtlases()[1];
    EXPECT_TRUE(clear.IsAlpha());
    EXPECT_EQ(clear.GetMaterial()->blend, Material::Blend::Transparent);
    ASSERT_NE(clear.GetMaterial()->mainTexture, nullptr);
    // The texture is painted at grid size times tile size: two columns and one row here.
    EXPECT_EQ(clear.GetMaterial()->mainTexture->width, 2 * TILE_SIZE);
    EXPECT_EQ(clear.GetMaterial()->mainTexture->height, TILE_SIZE);

    ASSERT_EQ(set.GetCount(), 3);
    // The cast gives null for any other block type, so the check after it also proves that "Cube"
    // in the file made a Cube.
    auto* grass = dynamic_cast<const Cube*>(set.GetBlock("Grass"));
    ASSERT_NE(grass, nullptr);
    // Row 0 is the top of the image; rects count y up from the bottom.
    EXPECT_EQ(grass->up, (TextureRect{0.0f, 0.5f, 0.25f, 0.5f}));
    // "sides" stands for the side faces, of which `right` is one. Tile [1, 0] in the 4x2 grid
    // gives x = 1/4 and, with row 0 at the top, y = 1 - 1/2 = 0.5, in a cell of 0.25 by 0.5.
    EXPECT_EQ(grass->right, (TextureRect{0.25f, 0.5f, 0.25f, 0.5f}));
    // Tile [2, 1] gives x = 2/4 = 0.5 and, being in the bottom row, y = 0.
    EXPECT_EQ(grass->down, (TextureRect{0.5f, 0.0f, 0.25f, 0.5f}));
    // Atlas ids follow the order in the file: "terrain" is 0 and "clear" is 1.
    EXPECT_EQ(grass->GetAtlasID(), 0);
    EXPECT_FALSE(grass->IsAlpha());

    const Block* water = set.GetBlock("Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->GetKind(), Block::Kind::Fluid);
    // The block's entry says nothing about transparency; the flag agrees with the atlas it names,
    // as it does for Grass above.
    EXPECT_TRUE(water->IsAlpha());
    EXPECT_EQ(water->GetAtlasID(), 1);
    // Looked up by number this time: blocks are numbered from 0 in file order, so Torch, the
    // third, is 2.
    const Block* torch = set.GetBlock(2);
    EXPECT_EQ(torch->GetName(), "Torch");
    EXPECT_EQ(torch->GetKind(), Block::Kind::Cross);
    EXPECT_EQ(torch->GetLight(), 14);
}

TEST(BlockSetLoader, ShippedContentHoldsWhatTheWorldAndPlayersNeed) {
    BlockSet set;
    LoadBlockSet(set, BlockSetPath("", ""));
    set.Renumber();
    // Names, kinds and transparency that the shipped file has to keep. Renaming one of these
    // blocks there, or moving it to an atlas of the other sort, fails here.
    struct Need {
        const char* name;
        Block::Kind kind;
        bool alpha;
    } needs[] = {
        {"Water", Block::Kind::Fluid, true},    {"Grass", Block::Kind::Cube, false},
        {"Dirt", Block::Kind::Cube, false},     {"Sand", Block::Kind::Cube, false},
        {"Stone", Block::Kind::Cube, false},    {"Snow", Block::Kind::Cube, false},
        {"Ice", Block::Kind::Cube, false},      {"Wood", Block::Kind::Cube, false},
        {"Leaves", Block::Kind::Cube, true},    {"Glass", Block::Kind::Cube, true},
        {"Lamp", Block::Kind::Cube, false},     {"Torch", Block::Kind::Cross, true},
        {"Cactus", Block::Kind::Cactus, false}, {"Tall Grass", Block::Kind::Cross, true},
        {"Rose", Block::Kind::Cross, true},     {"Dandelion", Block::Kind::Cross, true},
        {"Planks", Block::Kind::Cube, false},   {"Cobblestone", Block::Kind::Cube, false},
        {"Brick", Block::Kind::Cube, false},
    };
    for (auto& n : needs) {
        const Block* b = set.GetBlock(n.name);
        // Stops at a missing block, since the next lines read through the pointer.
        ASSERT_NE(b, nullptr) << n.name;
        EXPECT_EQ(b->GetKind(), n.kind) << n.name;
        EXPECT_EQ(b->IsAlpha(), n.alpha) << n.name;
    }
    EXPECT_EQ(set.GetBlock("Lamp")->GetLight(), 15);
    EXPECT_GT(set.GetBlock("Torch")->GetLight(), 0);
    // Grass: grass on top, dirt below, grass edge on the sides.
    auto* grass = static_cast<const Cube*>(set.GetBlock("Grass"));
    // The static casts are not checked at run time; they rely on the table above, which lists
    // Grass and Dirt as Cube.
    auto* dirt = static_cast<const Cube*>(set.GetBlock("Dirt"));
    // Equal rectangles mean the same tile, so the underside of grass is drawn with the picture on
    // top of dirt. The three checks after it keep the top and the sides of grass distinct.
    EXPECT_EQ(grass->down, dirt->up);
    EXPECT_NE(grass->up, dirt->up);
    EXPECT_NE(grass->forward, grass->up);
    EXPECT_NE(grass->forward, grass->down);
    // Opaque and see-through atlases both in use, so chunks get several sub-meshes.
    bool opaque = false, clear = false;
    // The conditional yields the variable itself, not its value, so the assignment sets whichever
    // of the two flags matches the atlas.
    for (auto& a : set.GetAtlases()) (a->IsAlpha() ? clear : opaque) = true;
    EXPECT_TRUE(opaque && clear);
}

TEST(TilePainter, TilesAreDeterministicAndNotFlat) {
    for (std::string_view name : TileNames()) {
        // Each tile is painted alone in a 1x1 atlas, twice. Equal bytes show that painting depends
        // on nothing that changes between calls, such as a running random state.
        auto a = PaintAtlas({std::string(name)}, 1, 1);
        auto b = PaintAtlas({std::string(name)}, 1, 1);
        EXPECT_EQ(a->rgba, b->rgba) << name;
        std::vector<uint32_t> colours;
        for (size_t i = 0; i < a->rgba.size(); i += 4) {
            // Packs one pixel into a single number with red in the lowest byte, so pixels can be
            // compared in one step. Red 1, green 2, blue 3 and alpha 255 give 0xFF030201. Alpha
            // takes part, so two pixels that differ only there count as two colours.
            uint32_t c = uint32_t(a->rgba[i]) | uint32_t(a->rgba[i + 1]) << 8 |
                         uint32_t(a->rgba[i + 2]) << 16 | uint32_t(a->rgba[i + 3]) << 24;
            if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
        }
        // Four different pixel values are the least a tile needs to pass as not flat.
        EXPECT_GE(colours.size(), 4u) << name << " looks flat";
    }
}

TEST(BlockSetLoader, HostileJsonStopsAtOnceWithOneLine) {
    // A parser that calls itself for each level could run out of stack on this, so depth has to be
    // limited while reading. The 65th bracket is the first one too deep, hence column 65. In the
    // second case the object is level 1 and seven characters precede the brackets, so the 64th
    // bracket is level 65, at column 7 + 64 = 71.
    const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    // 200 brackets are well over the limit of 64, but they stand in comments, so they must not
    // count as depth. This also shows that both comment styles are accepted.
    const std::string deepInStrings =
        Doc(ATLAS, "") + " // " + std::string(200, '[') + "\n/* " + std::string(200, '{') + " */";
    struct Case {
        const char* label;
        std::string text;
        std::string error;  // "" loads
    } cases[] = {
        {"a million levels", deep, "mods/blocks.json:1:65: bad JSON: nested deeper than 64 levels"},
        {"deep on a later line", "{\n  \"x\": " + deep + "}",
         "mods/blocks.json:2:71: bad JSON: nested deeper than 64 levels"},
        {"brackets in strings and comments",
         R"({"atlases": [{"name": ")" + std::string(200, '[') +
             R"(", "width": 1, "height": 1, "alpha": false, "tiles": []}], "blocks": []})",
         ""},
        {"brackets in comments", deepInStrings, ""},
        {"number beyond a double", "[1e999]",
         "mods/blocks.json:1:2: bad JSON: number 1e999 is out of range"},
        {"number beyond a double in a field",
         Doc(ATLAS,
             R"({"name": "Lamp", "type": "Cube", "atlas": "terrain", "faces": {"all": [0, 0]},
                 "light": -2.5e400})"),
         "mods/blocks.json:2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BlockSet set;
        std::string error = LoadError(c.text, set);
        // An empty expectation needs its own branch, because an empty prefix would match every
        // message.
        if (c.error.empty())
            EXPECT_EQ(error, "");
        else
            EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(BlockSetLoader, AtlasTexturesArePngsWithinTheSizeLimit) {
    TempDir dir("png-limits");
    std::ofstream(dir / "text.png") << "not an image at all, just words";
    {
        // A PNG header claiming 12000x12000 pixels: refused before any decoding.
        std::ofstream out(dir / "huge.png", std::ios::binary);
        const unsigned char header[] = {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1a, '\n', 0,    0,
                                        0,    13,  'I',  'H',  'D',  'R',  0,    0,    0x2e, 0xe0,
                                        0,    0,   0x2e, 0xe0, 8,    6,    0,    0,    0};
        // Written by size, because the zero bytes inside would end it early if it were treated as
        // a C string.
        out.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    {
        // A 2x2 header, then an IDAT chunk claiming 1.5 GB in a file of 90
        // bytes (found by fuzzing): the decoder would grow its buffer to it.
        std::ofstream out(dir / "claims.png", std::ios::binary);
        const unsigned char bytes[] = {
            0x89, 'P',  'N',  'G',  '\r', '\n', 0x1a, '\n', 0,    0,   0,   13,  'I', 'H',
            'D',  'R',  0,    0,    0,    2,    0,    0,    0,    2,   8,   6,   0,   0,
            0,    0x72, 0xb6, 0x0d, 0x24, 0x5d, 0,    0,    0x16, 'I', 'D', 'A', 'T', 0x78};
        out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    // Opening a pipe for reading waits until somebody writes to it, and nobody does here. The
    // loader therefore has to look at the kind of file first, or this test would hang.
    ASSERT_EQ(mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    Texture small;
    small.width = small.height = 2;
    // Two by two pixels at four bytes each make 16 bytes. This image is the good one, which shows
    // that the refusals are not caused by the way the test loads its files.
    small.rgba.assign(16, 255);
    ASSERT_TRUE(small.SavePng(dir / "small.png"));
    struct Case {
        const char* file;
        std::string error;  // "" loads
    } cases[] = {
        {"text.png", "not a PNG image"},
        {"huge.png", "12000x12000 pixels, over the limit of 2048x2048"},
        {"fifo.png", "cannot read image (is a pipe (FIFO), not a regular file)"},
        {"claims.png", "cannot read image (its data is damaged"},
        {"small.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        BlockSet set;
        std::string error;
        try {
            // The texture is given as a bare file name, and the directory passed last is where it
            // is to be found. The source name is only used in messages, so no such file has to
            // exist.
            LoadBlockSetText(
                set,
                Doc(R"({"name": "t", "width": 1, "height": 1, "alpha": false, "texture": ")" +
                        std::string(c.file) + "\"}",
                    ""),
                "mods/blocks.json", dir.path());
        } catch (const BlockSetError& e) {
            error = e.what();
        }
        if (c.error.empty()) {
            EXPECT_EQ(error, "");
            continue;
        }
        // The message leads from the file to the atlas and then to the texture field, before the
        // reason itself.
        EXPECT_EQ(error.rfind("mods/blocks.json: atlases[0] \"t\": texture: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

#ifdef VEXLINGS_ATLASGEN
// The game and the atlas tool stop on a bad block set file with exit code 2
// and the same one line naming the file and the entry.
TEST(BlockSetLoader, GameAndAtlasToolStopWithTheSameOneLineError) {
    struct Case {
        const char* label;
        std::string text;
        // The part of the message after the file name. Errors in the JSON itself go straight on
        // with ":line:column:"; for the others a colon and a space are put in between.
        std::string mention;
    } cases[] = {
        {"light beyond 32 bits",
         Doc(ATLAS,
             R"({"name": "Lamp", "type": "Cube", "atlas": "terrain", "faces": {"all": [0, 0]}, "light": 4294967301})"),
         "blocks[0] \"Lamp\": light 4294967301 outside 0..15"},
        {"width beyond 32 bits",
         Doc(R"({"name": "t", "width": 4294967300, "height": 1, "alpha": false, "tiles": []})", ""),
         "atlases[0] \"t\": tile grid limit 1..64: width 4294967300"},
        {"tile beyond 32 bits",
         Doc(ATLAS,
             R"({"name": "Dirt", "type": "Cube", "atlas": "terrain", "faces": {"all": [4294967296, 0]}})"),
         "blocks[0] \"Dirt\": tile \"all\" [4294967296, 0]"},
        {"number beyond a double", "[1e999]", ":1:2: bad JSON: number 1e999 is out of range"},
        {"misspelt field",
         Doc(ATLAS,
             R"({"name": "Lamp", "type": "Cube", "atlas": "terrain", "faces": {"all": [0, 0]}, "ligth": 15})"),
         "blocks[0] \"Lamp\": unknown field \"ligth\""},
        {"too many atlases",
         [] {
             // Each of these 200 atlases also has a grid of 256x256, past the limit of 64. The
             // expected message is about their number, so the count has to be checked before the
             // entries are.
             std::string list;
             for (int i = 0; i < 200; ++i)
                 list += std::string(i ? ", " : "") + R"({"name": "a)" + std::to_string(i) +
                         R"(", "width": 256, "height": 256, "alpha": false, "tiles": []})";
             return Doc(list, "");
         }(),
         "top level: 200 atlases, over the limit of 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir("bad-blocks");
        const std::filesystem::path file = dir / "blocks.json";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before either program opens it.
        std::ofstream(file) << c.text;
        GameProcess game("bad-blocks-game",
                         "--headless --scene Game --frames 2 --blocks " + file.string());
        // The wait has to come before the output is compared, and the output is printed if the
        // code is wrong.
        ASSERT_EQ(game.Wait(), 2) << game.output();
        // popen passes on only the standard output, so the shell is told to send the error output
        // the same way; otherwise the message would miss the pipe.
        FILE* tool = popen((std::string(VEXLINGS_ATLASGEN) + " --blocks " + file.string() + " " +
                            (dir / "out").string() + " 2>&1")
                               .c_str(),
                           "r");
        ASSERT_NE(tool, nullptr);
        std::string toolOutput;
        char buf[4096];
        // Reads until fread returns 0 at the end of the pipe. Each piece is appended by its
        // length, since the buffer has no terminating zero. Reading to the end also keeps the tool
        // from blocking on a full pipe.
        for (size_t n; (n = fread(buf, 1, sizeof buf, tool)) > 0;) toolOutput.append(buf, n);
        // pclose waits for the tool and returns a wait status, not the exit code, so it is taken
        // apart with the same macros as after waitpid.
        const int status = pclose(tool);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << toolOutput;
        // One line each, the same message after the program's name.
        const std::string line = file.string() + (c.mention[0] == ':' ? "" : ": ") + c.mention;
        // The cast gives both pointers the same type, which the braced list needs for the loop.
        for (const std::string* out :
             {&game.output(), static_cast<const std::string*>(&toolOutput)}) {
            EXPECT_NE(out->find(line), std::string::npos) << *out;
            // A single newline means that neither program adds a usage text or a second error.
            EXPECT_EQ(std::count(out->begin(), out->end(), '\n'), 1) << *out;
        }
        // Cuts each output after its first colon and space, which removes the program's name. What
        // is left must be the same to the last character.
        EXPECT_EQ(game.output().substr(game.output().find(": ") + 2),
                  toolOutput.substr(toolOutput.find(": ") + 2));
    }
}
#endif
