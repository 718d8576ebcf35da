#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Sanitized.h"
#include "generation/LoadState.h"
#include "generation/WorldGenerator.h"
#include "light/WorldEdit.h"
#include "support/TestWorld.h"

namespace {

// Blocks, sun rays and both light stores of every loaded chunk, in one
// number (FNV-1a).
uint64_t Fingerprint(const Map& map) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    const List3D<Chunk>& chunks = map.GetChunks();
    for (int z = chunks.GetMinZ(); z < chunks.GetMaxZ(); ++z)
        for (int y = chunks.GetMinY(); y < chunks.GetMaxY(); ++y)
            for (int x = chunks.GetMinX(); x < chunks.GetMaxX(); ++x) {
                const Chunk* chunk = chunks.SafeGet(x, y, z);
                if (!chunk) continue;
                add(uint64_t(uint32_t(x)) << 32 ^ uint64_t(uint32_t(y)) << 16 ^ uint32_t(z));
                for (int i = 0; i < Chunk::CELLS; ++i) {
                    const int lx = i & 15, ly = (i >> 4) & 15, lz = i >> 8;
                    const int wx = x * 16 + lx, wy = y * 16 + ly, wz = z * 16 + lz;
                    add(chunk->GetPacked(lx, ly, lz));
                    add(map.GetSunLightmap().GetLight(wx, wy, wz));
                    add(map.GetLightmap().GetLight(wx, wy, wz));
                }
            }
    return h;
}

// The world a streamer lays out on `threads` worker threads (0: inline):
// the start disc, then a walk in three hops with the player editing on the
// way, far columns unloading behind it.
uint64_t StreamedWorld(uint64_t seed, int threads) {
    GameObject* player = nullptr;
    WorldGenerator* s = nullptr;
    TestWorld w(
        TERRAIN_BLOCKS, seed,
        [&](TestWorld& t) {
            player = &t.engine.scene().CreateObject("Player");
            player->SetTag("Player");
            s = &t.mapObject->AddComponent<WorldGenerator>();
        },
        StreamSettings(threads, 3));
    EXPECT_EQ(s->GetThreads(), threads);
    auto settle = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 2 || !s->IsIdle(); ++frame) {
            w.engine.Frame(1.0 / 60.0);
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
                ADD_FAILURE() << "streaming never settles";
                return;
            }
        }
    };
    settle();
    for (glm::vec3 at : {glm::vec3(40.5f, 90, -20.5f), glm::vec3(120.5f, 90, -60.5f),
                         glm::vec3(70.5f, 90, 30.5f)}) {
        player->transform().SetPosition(at);
        settle();
        // Dig the top cell under the player and stack two blocks beside it.
        const int x = int(at.x), z = int(at.z), top = w.map->GetMaxY(x, z);
        SetBlockAndRecompute(*w.map, BlockData(), Vector3i(x, top, z));
        for (int i = 1; i <= 2; ++i)
            SetBlockAndRecompute(*w.map, BlockData(w.B("Stone")), Vector3i(x + 2, top + i, z));
    }
    player->transform().SetPosition(glm::vec3(0.5f, 90, 0.5f));  // back to the start
    settle();
    EXPECT_GT(s->GetStats().columnsUnloaded, 0);
    return Fingerprint(*w.map);
}

TEST(StreamerThreads, WorkerThreadsMakeTheWorldTheInlineStreamerMakes) {
    const int seeds = sanitized::Cases(5, 2);
    for (uint64_t seed = 1; seed <= uint64_t(seeds); ++seed) {
        SCOPED_TRACE(seed);
        const uint64_t inline_ = StreamedWorld(seed, 0);
        EXPECT_EQ(StreamedWorld(seed, 1), inline_);
        EXPECT_EQ(StreamedWorld(seed, 4), inline_);
    }
}

}  // namespace
