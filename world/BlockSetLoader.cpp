/*
 * Builds a block set from JSON text and refuses bad input with a BlockSetError that names the file
 * and the entry. LoadBlockSet reads the file and passes its text on; LoadBlockSetText checks
 * nesting, parses, and reads atlases before blocks, because a block names its atlas and its tiles
 * are checked against that atlas's grid. Results gather in local lists and reach the set only
 * after the last entry has been read, so a rejected entry leaves the set as it was. An Entry
 * travels with each JSON object to label its errors.
 */
#include "world/BlockSetLoader.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Texture.h"
#include "services/ContentDir.h"
#include "services/DataFile.h"
#include "services/JsonNesting.h"
#include "services/QuotedText.h"
#include "world/BlockSet.h"
#include "world/TilePainter.h"

using nlohmann::json;

namespace {

// Block sets need a handful of levels; far more is a damaged or hostile file.
constexpr int MAX_JSON_DEPTH = 64;
constexpr size_t MAX_FILE_BYTES = size_t(16) << 20;
// Each atlas is a material and a sub-mesh of every chunk; the game ships three.
constexpr size_t MAX_ATLASES = 16;
// A painted atlas of 64x64 tiles of 16 pixels is 1024x1024 pixels, 4 MiB.
constexpr int MAX_GRID_TILES = 64;
// An atlas from a PNG: at most 2048x2048 pixels, 16 MiB.
constexpr int MAX_TEXTURE_PIXELS = 2048;

// Names the entry an error is about: `atlases[0] "terrain"` or `blocks[3]`.
struct Entry {
    std::string file;
    std::string where;

    // Being noreturn, it lets callers use a value right after the check and lets functions such as
    // ReadFace end on it without a return.
    [[noreturn]] void Fail(const std::string& what) const {
        throw BlockSetError(file + ": " + where + ": " + what);
    }

    // Returns a reference into `obj`, so the document has to outlive the result.
    const json& Field(const json& obj, const char* key) const {
        auto it = obj.find(key);
        if (it == obj.end()) Fail(std::string("missing field \"") + key + "\"");
        return *it;
    }
    std::string String(const json& obj, const char* key) const {
        const json& v = Field(obj, key);
        if (!v.is_string()) Fail(std::string("field \"") + key + "\" must be a string");
        return v.get<std::string>();
    }
    // An integer in lo..hi, checked on the JSON number itself before it is
    // converted (so that 4294967301 is not read as 5).
    int Int(const json& v, const char* key, int lo, int hi, const std::string& what) const {
        // A number written with a fraction, such as 5.0, counts as a float and is refused too.
        if (!v.is_number_integer()) Fail(std::string("field \"") + key + "\" must be an integer");
        if (!InRange(v, lo, hi))
            Fail(what + " " + v.dump() + " outside " + std::to_string(lo) + ".." +
                 std::to_string(hi));
        return v.get<int>();
    }
    static bool InRange(const json& v, int lo, int hi) {
        // The JSON library keeps non-negative parsed integers as unsigned, and these may exceed
        // int64_t, so they are compared as uint64_t. The tests on the signs of hi and lo come
        // first because a negative bound would turn into a huge number in the cast.
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            return hi >= 0 && u <= uint64_t(hi) && (lo <= 0 || u >= uint64_t(lo));
        }
        const int64_t n = v.get<int64_t>();
        return n >= lo && n <= hi;
    }
    // Refuses a field the loader does not know: a misspelt name would
    // otherwise be dropped without a word.
    void KnownFields(const json& obj, std::initializer_list<const char*> known,
                     const char* kind = "field") const {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (ok) continue;
            std::string list;
            // The message lists the accepted names, so a misspelling can be corrected from the
            // error alone.
            for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + k;
            Fail("unknown " + std::string(kind) + " " + QuotedText(it.key()) + " (known: " + list +
                 ")");
        }
    }
    bool Bool(const json& obj, const char* key) const {
        const json& v = Field(obj, key);
        if (!v.is_boolean()) Fail(std::string("field \"") + key + "\" must be true or false");
        return v.get<bool>();
    }
};

std::string Quoted(const std::string& s) { return QuotedText(s); }

// "line L, column C" of a byte offset, for JSON syntax errors.
std::string LineColumn(std::string_view text, size_t byte) {
    // Both counts start at 1, and columns count bytes, not characters. In "ab", newline, "cd",
    // offset 4 is the d and gives 2:2. An offset past the end stops at the end of the text.
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

// Reads one atlas together with its material. The grid size is read first because the tile count
// is checked against it and PaintAtlas needs it.
std::shared_ptr<Atlas> ReadAtlas(const json& a, const Entry& entry,
                                 const std::filesystem::path& baseDir) {
    if (!a.is_object()) entry.Fail("an atlas must be an object");
    entry.KnownFields(a, {"name", "width", "height", "alpha", "blend", "tiles", "texture"});
    auto atlas = std::make_shared<Atlas>();
    atlas->SetName(entry.String(a, "name"));
    const std::string grid = "tile grid limit 1.." + std::to_string(MAX_GRID_TILES) + ": ";
    int width = entry.Int(entry.Field(a, "width"), "width", 1, MAX_GRID_TILES, grid + "width");
    int height = entry.Int(entry.Field(a, "height"), "height", 1, MAX_GRID_TILES, grid + "height");
    atlas->SetWidth(width);
    atlas->SetHeight(height);
    atlas->SetAlpha(entry.Bool(a, "alpha"));

    auto material = std::make_shared<Material>();
    material->name = atlas->GetName();
    // The default follows the alpha flag; an explicit "blend" replaces it without changing the
    // flag, so an atlas can be Transparent whether or not it passes light.
    material->blend = atlas->IsAlpha() ? Material::Blend::AlphaTest : Material::Blend::Opaque;
    if (a.contains("blend")) {
        std::string blend = entry.String(a, "blend");
        if (blend == "Opaque")
            material->blend = Material::Blend::Opaque;
        else if (blend == "AlphaTest")
            material->blend = Material::Blend::AlphaTest;
        else if (blend == "Transparent")
            material->blend = Material::Blend::Transparent;
        else
            entry.Fail("unknown blend " + Quoted(blend) + " (Opaque, AlphaTest, Transparent)");
    }

    bool hasTiles = a.contains("tiles"), hasTexture = a.contains("texture");
    // Equal flags mean both fields or neither, and either case leaves no single source for the
    // image.
    if (hasTiles == hasTexture) entry.Fail("needs exactly one of \"tiles\" and \"texture\"");
    if (hasTiles) {
        const json& tiles = a["tiles"];
        if (!tiles.is_array()) entry.Fail("field \"tiles\" must be a list of tile names");
        // Fewer names than grid cells are accepted. The product is taken in size_t and is at most
        // 64 * 64 = 4096.
        if (tiles.size() > size_t(width) * size_t(height))
            entry.Fail(std::to_string(tiles.size()) + " tiles do not fit the " +
                       std::to_string(width) + "x" + std::to_string(height) + " grid");
        std::vector<std::string> names;
        for (const json& t : tiles) {
            if (!t.is_string()) entry.Fail("field \"tiles\" must be a list of tile names");
            std::string name = t.get<std::string>();
            // An empty name is let through and handed to PaintAtlas in its position, so later
            // tiles keep their cells.
            if (!name.empty() && !HasTile(name)) entry.Fail("unknown tile " + Quoted(name));
            names.push_back(std::move(name));
        }
        material->mainTexture = PaintAtlas(names, width, height);
    } else {
        // A relative path starts at the block set's own directory, not at the process's working
        // directory.
        std::filesystem::path png = baseDir / entry.String(a, "texture");
        try {
            material->mainTexture = Texture::LoadPng(png, MAX_TEXTURE_PIXELS);
        } catch (const std::exception& e) {
            // Rethrown through the entry, so a texture failure also names the block set file and
            // the atlas.
            entry.Fail(std::string("texture: ") + e.what());
        }
    }
    atlas->SetMaterial(std::move(material));
    return atlas;
}

// A face's tile: [column, row] inside the atlas grid.
TextureRect ReadTile(const json& v, const char* key, const Atlas& atlas, const Entry& entry) {
    // The size is tested before the elements are indexed, since v[0] and v[1] need an array that
    // has them.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
        entry.Fail(std::string("field \"") + key + "\" must be a tile [column, row]");
    // The range is tested on the JSON numbers, so the conversions to int below cannot overflow.
    if (!Entry::InRange(v[0], 0, atlas.GetWidth() - 1) ||
        !Entry::InRange(v[1], 0, atlas.GetHeight() - 1))
        entry.Fail(std::string("tile \"") + key + "\" [" + v[0].dump() + ", " + v[1].dump() +
                   "] outside the " + std::to_string(atlas.GetWidth()) + "x" +
                   std::to_string(atlas.GetHeight()) + " grid of atlas " + Quoted(atlas.GetName()));
    // In a 16x16 atlas, tile [3, 0] becomes x 0.1875 and y 0.9375, the top row, because texture
    // coordinates grow upwards.
    return atlas.TileRect(v[0].get<int>(), v[1].get<int>());
}

// A face named `key` in "faces"; side faces of a cube may fall back on "sides",
// and every face on "all".
TextureRect ReadFace(const json& faces, const char* key, bool isSide, const Atlas& atlas,
                     const Entry& entry) {
    // The most specific name wins. With "sides" and "all" given, a cube's "left" takes "sides" and
    // its "up" takes "all"; the null entry skips "sides" for faces that are not sides.
    for (const char* k : {key, isSide ? "sides" : nullptr, "all"}) {
        if (!k) continue;
        auto it = faces.find(k);
        // Passes the name that was found, so an error in a shared "all" tile is reported under
        // "all" and not under the face that asked for it.
        if (it != faces.end()) return ReadTile(*it, k, atlas, entry);
    }
    entry.Fail(std::string("missing face \"") + key + "\"");
}

// Reads everything about a block but its name, which LoadBlockSetText sets afterwards. The atlas
// is resolved before the faces because their tiles are checked against its grid.
std::unique_ptr<Block> ReadBlock(const json& b, const Entry& entry,
                                 const std::map<std::string, std::shared_ptr<Atlas>>& atlases) {
    if (!b.is_object()) entry.Fail("a block must be an object");
    entry.KnownFields(b, {"name", "type", "atlas", "faces", "light"});
    std::string type = entry.String(b, "type");
    std::string atlasName = entry.String(b, "atlas");
    auto found = atlases.find(atlasName);
    if (found == atlases.end()) entry.Fail("unknown atlas " + Quoted(atlasName));
    const Atlas& atlas = *found->second;
    const json& faces = entry.Field(b, "faces");
    if (!faces.is_object()) entry.Fail("field \"faces\" must be an object");

    std::unique_ptr<Block> block;
    if (type == "Cube") {
        // Each type accepts its own face names only, so a "slice" on a Cube is an error and is not
        // silently ignored.
        entry.KnownFields(faces, {"forward", "back", "right", "left", "up", "down", "sides", "all"},
                          "face");
        auto cube = std::make_unique<Cube>();
        // The four upright faces may fall back on "sides"; up and down may not, so a cube with
        // only "sides" fails with a missing "up".
        cube->forward = ReadFace(faces, "forward", true, atlas, entry);
        cube->back = ReadFace(faces, "back", true, atlas, entry);
        cube->right = ReadFace(faces, "right", true, atlas, entry);
        cube->left = ReadFace(faces, "left", true, atlas, entry);
        cube->up = ReadFace(faces, "up", false, atlas, entry);
        cube->down = ReadFace(faces, "down", false, atlas, entry);
        block = std::move(cube);
    } else if (type == "Cross") {
        entry.KnownFields(faces, {"face", "all"}, "face");
        auto cross = std::make_unique<Cross>();
        cross->face = ReadFace(faces, "face", false, atlas, entry);
        block = std::move(cross);
    } else if (type == "Cactus") {
        entry.KnownFields(faces, {"side", "slice", "all"}, "face");
        auto cactus = std::make_unique<Cactus>();
        cactus->side = ReadFace(faces, "side", false, atlas, entry);
        cactus->slice = ReadFace(faces, "slice", false, atlas, entry);
        block = std::move(cactus);
    } else if (type == "Fluid") {
        entry.KnownFields(faces, {"face", "all"}, "face");
        auto fluid = std::make_unique<Fluid>();
        fluid->face = ReadFace(faces, "face", false, atlas, entry);
        block = std::move(fluid);
    } else {
        entry.Fail("unknown block type " + Quoted(type) + " (Cube, Cross, Cactus, Fluid)");
    }

    // Shares ownership with the atlas list. The set later compares this pointer, not the name,
    // when it checks that the atlas is its own.
    block->SetAtlas(found->second);
    if (b.contains("light")) {
        // The range check refuses a value such as 16, which SetLight alone would quietly lower to
        // 15. Without the field the light stays 0.
        block->SetLight(entry.Int(b["light"], "light", 0, 15, "light"));
    }
    return block;
}

// The entry's label: its index and, when it has a readable name, the name.
Entry MakeEntry(const std::string& file, const char* list, size_t index, const json& obj) {
    std::string where = std::string(list) + "[" + std::to_string(index) + "]";
    // An entry that is not an object passes through with only its index; ReadAtlas or ReadBlock
    // then refuses it.
    if (obj.is_object()) {
        auto it = obj.find("name");
        if (it != obj.end() && it->is_string()) where += " " + Quoted(it->get<std::string>());
    }
    Entry entry{file, where};
    // Called only for its check. It runs after the label is built, so a bad name is reported with
    // the entry's index.
    if (obj.is_object()) entry.String(obj, "name");  // a missing name is an error too
    return entry;
}

}  // namespace

void LoadBlockSetText(BlockSet& set, std::string_view text, const std::string& fileName,
                      const std::filesystem::path& baseDir) {
    // The depth is measured on the raw text, so text that is nested too deeply never reaches the
    // parser.
    if (size_t at = FindJsonNestingPast(text, MAX_JSON_DEPTH); at != std::string_view::npos)
        throw BlockSetError(fileName + ":" + LineColumn(text, at) +
                            ": bad JSON: nested deeper than " + std::to_string(MAX_JSON_DEPTH) +
                            " levels");
    json doc;
    try {
        // The null is the unused parser callback, and true makes errors throw, which the handlers
        // below rely on.
        doc = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::out_of_range& e) {
        // A number too large for a double: point at it.
        std::string what = e.what();
        // The library quotes the offending number in its message, so the text between the first
        // and last quote is searched for in the input. Without two quotes the number stays empty
        // and the position falls back to 1:1.
        size_t open = what.find('\''), close = what.rfind('\'');
        std::string number = open < close ? what.substr(open + 1, close - open - 1) : std::string();
        size_t at = number.empty() ? 0 : text.find(number);
        throw BlockSetError(
            fileName + ":" + LineColumn(text, at == std::string_view::npos ? 0 : at) +
            ": bad JSON: number " + (number.empty() ? "" : number + " ") + "is out of range");
    } catch (const json::parse_error& e) {
        // Keep the library's reason, not its "[json.exception...] parse error at ..." prefix.
        std::string what = e.what();
        // The search begins at "parse error" to skip the bracketed prefix, and the reason starts
        // after the next colon and space. If either is missing, the whole message is kept.
        size_t colon = what.find(": ", what.find("parse error"));
        std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        // The library counts bytes from 1 while LineColumn takes an offset from 0; the test for 0
        // keeps the subtraction from wrapping round.
        throw BlockSetError(fileName + ":" + LineColumn(text, e.byte == 0 ? 0 : e.byte - 1) +
                            ": bad JSON: " + reason);
    }
    Entry top{fileName, "top level"};
    if (!doc.is_object()) top.Fail("must be an object with \"atlases\" and \"blocks\"");
    top.KnownFields(doc, {"atlases", "blocks"});
    const json& atlasList = top.Field(doc, "atlases");
    const json& blockList = top.Field(doc, "blocks");
    if (!atlasList.is_array()) top.Fail("field \"atlases\" must be a list");
    if (!blockList.is_array()) top.Fail("field \"blocks\" must be a list");
    // Both list sizes are checked before any entry is read, so an oversized list costs no painting
    // or PNG loading.
    if (atlasList.size() > MAX_ATLASES)
        top.Fail(std::to_string(atlasList.size()) + " atlases, over the limit of " +
                 std::to_string(MAX_ATLASES));
    if (blockList.size() > size_t(BlockSet::MAX_BLOCKS))
        top.Fail(std::to_string(blockList.size()) + " blocks, at most " +
                 std::to_string(BlockSet::MAX_BLOCKS));

    std::vector<std::shared_ptr<Atlas>> atlases;
    // The map serves lookups by name, while the vector keeps the file's order, which becomes the
    // atlas index in the set.
    std::map<std::string, std::shared_ptr<Atlas>> byName;
    for (size_t i = 0; i < atlasList.size(); ++i) {
        Entry entry = MakeEntry(fileName, "atlases", i, atlasList[i]);
        auto atlas = ReadAtlas(atlasList[i], entry, baseDir);
        // emplace does not replace an existing key, so a second atlas of the same name is caught
        // here; otherwise blocks naming it would get the first one.
        if (!byName.emplace(atlas->GetName(), atlas).second)
            entry.Fail("duplicate atlas name " + Quoted(atlas->GetName()));
        atlases.push_back(std::move(atlas));
    }
    std::vector<std::unique_ptr<Block>> blocks;
    for (size_t i = 0; i < blockList.size(); ++i) {
        Entry entry = MakeEntry(fileName, "blocks", i, blockList[i]);
        // Unlike atlases, blocks may share a name; BlockSet::GetBlocks returns them all and
        // GetBlock(name) the first.
        auto block = ReadBlock(blockList[i], entry, byName);
        // MakeEntry has already made sure that the name exists and is a string, which indexing a
        // const object requires.
        block->SetName(blockList[i]["name"].get<std::string>());
        blocks.push_back(std::move(block));
    }

    // The atlases go in first because Add throws for a block whose atlas the set does not hold.
    set.SetAtlases(std::move(atlases));
    for (auto& block : blocks) set.Add(std::move(block));
    // Enabling numbers the set again; doing it here too lets a set that was
    // enabled before loading store blocks at once.
    set.Renumber();
}

void LoadBlockSet(BlockSet& set, const std::filesystem::path& file) {
    std::string why;
    std::optional<std::string> text = ReadDataFile(file, MAX_FILE_BYTES, why);
    if (!text) throw BlockSetError(file.string() + ": " + why + " (the block set file)");
    // The file's directory becomes the base for relative texture paths.
    LoadBlockSetText(set, *text, file.string(), file.parent_path());
}

std::filesystem::path BlockSetPath(const std::string& blocksSetting,
                                   const std::string& contentDirSetting) {
    // The setting for the block file itself wins and is used as it stands; the content directory
    // setting comes next, with blocks.json inside it, and the default content directory last.
    if (!blocksSetting.empty()) return blocksSetting;
    if (!contentDirSetting.empty()) return std::filesystem::path(contentDirSetting) / "blocks.json";
    return ContentDir() / "blocks.json";
}

std::filesystem::path BlockSetPath(const Engine& engine) {
    return BlockSetPath(engine.settings().blocks, engine.settings().content);
}
