// Edits that once left wrong light behind, each with the light it must leave:
// the cells named and the whole world against light from scratch, and no
// chunk left with stale vertex colours.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "light/LitWorld.h"
#include "light/WorldEdit.h"

namespace {

enum class Store { Block, Sun };

// Light read along a line of cells.
struct Probe {
    Store store;
    Vector3i from, step;
    std::vector<int> before, after;  // before: none to check
};

struct Fault {
    const char* name;
    std::function<void(LitWorld&)> build;  // blocks and first light
    std::function<void(LitWorld&)> edit;
    std::vector<Probe> probes;
    bool generates = false;  // the edit generates blocks, which marks no chunk: light is checked
};

const Block* B(LitWorld& w, const char* name) { return w.set->GetBlock(name); }
void Edit(LitWorld& w, const char* name, Vector3i pos) {
    SetBlockAndRecompute(*w.map, BlockData(name ? B(w, name) : nullptr), pos);
}
void Fill(LitWorld& w, const char* name, Vector3i from, Vector3i to) {
    for (int z = from.z; z <= to.z; ++z)
        for (int y = from.y; y <= to.y; ++y)
            for (int x = from.x; x <= to.x; ++x)
                w.map->SetBlock(name ? B(w, name) : nullptr, x, y, z);
}
void LightAll(LitWorld& w) {
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 1; ++cx) w.FirstLight(cx, cz);
}

// Stone ground y 0..9 with a tunnel at y 8 along x from 6 to `end`, open to
// the sky at x 6: sunlit 15 there, then 14, 13, ... along it.
std::function<void(LitWorld&)> Tunnel(int end, const char* second = nullptr) {
    return [=](LitWorld& w) {
        Fill(w, "Stone", {-16, 0, -16}, {31, 9, 31});
        Fill(w, nullptr, {6, 8, 5}, {end, 8, 5});
        Fill(w, nullptr, {6, 9, 5}, {6, 9, 5});
        if (second) Fill(w, second, {8, 8, 5}, {8, 8, 5});
        LightAll(w);
    };
}

// A lamp in open air at (0, 10, 0): x 10..13 read 4 3 2 1.
void OpenLamp(LitWorld& w) {
    Fill(w, "Stone", {-16, 0, -16}, {31, 0, 31});
    LightAll(w);
    Edit(w, "Lamp", {0, 10, 0});
}

}  // namespace

TEST(LightFaults, EditsLeaveTheLightOfTheWorldTheyMake) {
    const Fault faults[] = {
        {"a see-through block placed below a column's top takes back what passed it",
         Tunnel(13),
         [](LitWorld& w) {
             Edit(w, "Glass", {8, 8, 5});
         },
         {{Store::Sun,
           {7, 8, 5},
           {1, 0, 0},
           {14, 13, 12, 11, 10, 9, 8},
           {14, 13, 11, 10, 9, 8, 7}}}},
        {"a see-through block removed below the top lets the cell itself pass light on",
         Tunnel(13, "Leaves"),
         [](LitWorld& w) {
             Edit(w, nullptr, {8, 8, 5});
         },
         {{Store::Sun,
           {7, 8, 5},
           {1, 0, 0},
           {14, 13, 11, 10, 9, 8, 7},
           {14, 13, 12, 11, 10, 9, 8}}}},
        {"placing a block at the end of block light keeps the level-2 fringe",
         OpenLamp,
         [](LitWorld& w) {
             Edit(w, "Stone", {13, 10, 0});
         },
         {{Store::Block, {10, 10, 0}, {1, 0, 0}, {4, 3, 2, 1}, {4, 3, 2, 1}}}},
        {"storing air over air keeps the level-2 fringe",
         OpenLamp,
         [](LitWorld& w) {
             Edit(w, nullptr, {13, 10, 0});
         },
         {{Store::Block, {10, 10, 0}, {1, 0, 0}, {4, 3, 2, 1}, {4, 3, 2, 1}}}},
        {"placing a block at the end of sun light keeps the level-2 fringe",
         Tunnel(20),
         [](LitWorld& w) {
             Edit(w, "Stone", {20, 8, 5});
         },
         {{Store::Sun, {18, 8, 5}, {1, 0, 0}, {3, 2, 1}, {3, 2, 1}}}},
        {"an emitter placed where the light equals its own level dims what lies beyond it",
         OpenLamp,
         [](LitWorld& w) {
             Edit(w, "Glow 13", {1, 10, 0});
         },
         {{Store::Block, {1, 10, 0}, {1, 0, 0}, {13, 12, 11, 10}, {13, 11, 10, 9}}}},
        {"first sun light of a new column lets an older neighbour's sun into a cliff-side cave",
         [](LitWorld& w) {
             Fill(w, "Stone", {0, 0, 0}, {15, 9, 15});
             w.FirstLight(0, 0);
         },
         [](LitWorld& w) {
             // The cliff of column (1, 0) is generated later, a cave at y 20 in its side.
             Fill(w, "Stone", {16, 0, 0}, {31, 30, 15});
             Fill(w, nullptr, {16, 20, 5}, {25, 20, 5});
             w.FirstLight(1, 0);
         },
         {{Store::Sun, {16, 20, 5}, {1, 0, 0}, {}, {14, 13, 12, 11, 10, 9}}},
         true},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        LitWorld w;
        auto glow = std::make_unique<Cube>();
        glow->SetName("Glow 13");
        glow->SetAtlas(w.set->GetAtlases()[0]);
        glow->SetLight(13);
        w.set->Add(std::move(glow));
        w.set->Renumber();
        f.build(w);
        const List3D<Chunk>& chunks = w.map->GetChunks();
        for (int cz = chunks.GetMinZ(); cz < chunks.GetMaxZ(); ++cz)
            for (int cx = chunks.GetMinX(); cx < chunks.GetMaxX(); ++cx) w.ShowColumn(cx, cz);
        w.Frame();
        auto read = [&](const Probe& p, size_t k) {
            Vector3i cell =
                p.from + Vector3i(p.step.x * int(k), p.step.y * int(k), p.step.z * int(k));
            return int(p.store == Store::Sun ? w.map->GetSunLightmap().GetLight(cell)
                                             : w.map->GetLightmap().GetLight(cell));
        };
        for (const Probe& p : f.probes)
            for (size_t k = 0; k < p.before.size(); ++k)
                EXPECT_EQ(read(p, k), p.before[k]) << "before, cell " << k;
        f.edit(w);
        for (const Probe& p : f.probes)
            for (size_t k = 0; k < p.after.size(); ++k)
                EXPECT_EQ(read(p, k), p.after[k]) << "after, cell " << k;
        EXPECT_EQ(w.LightDifferences({-17, -1, -17}, {32, chunks.GetMaxY() * 16, 32}), "");
        EXPECT_EQ(w.StaleChunks(f.generates), "");
    }
}
