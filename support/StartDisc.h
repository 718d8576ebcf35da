/*
 * The constructor does all the work on the calling thread: it builds a scene with one map object,
 * lists the columns, generates and lights them one by one, then collects their chunks. The
 * pointers it leaves lead into the engine's scene, so they must not outlive this object.
 */
#pragma once
// The 113 start-up columns of a seed's world, generated and lit the way the
// streamer does at start-up (without frames), with the bundled block set:
// real chunks for meshing tests and benchmarks.
#include <exception>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "generation/TerrainGenerator.h"
#include "generation/TreeGenerator.h"
#include "generation/WorldGenerator.h"
#include "light/ChunkSunLightComputer.h"
#include "mesh/ChunkMeshes.h"
#include "support/QuietConfig.h"
#include "world/BlockSet.h"
#include "world/BlockSetLoader.h"
#include "world/ColumnMap.h"
#include "world/Map.h"

struct StartDisc {
    explicit StartDisc(uint64_t seed) : engine(QuietConfig(seed)) {
        engine.scene().Build([&] {
            GameObject& o = engine.scene().CreateObject("Map");
            LoadBlockSet(o.AddComponent<BlockSet>(), BlockSetPath(engine));
            map = &o.AddComponent<Map>();
            o.AddComponent<ChunkMeshes>();
        });
        TerrainGenerator terrain(*map);
        TreeGenerator tree(*map);
        ColumnMap order, columns;
        std::vector<Vector3i> disc;
        // Marking each column built makes the next call return another, until none within the
        // radius is empty.
        while (auto c = order.GetClosestEmptyColumn(0, 0, WorldGenerator::START_RADIUS)) {
            order.SetBuilt(c->x, c->z);
            disc.push_back(*c);
        }
        for (Vector3i c : disc) {
            // Unlike `order`, already full here, `columns` holds just the columns reached so far,
            // so Scatter is not told of later ones.
            columns.SetBuilt(c.x, c.z);
            Routine::Handle h = terrain.Generate(c.x, c.z).Release();
            while (!h.done()) h.resume();
            // Copied out before destroy() frees the promise with the coroutine frame; rethrowing
            // afterwards keeps the released handle from leaking.
            auto error = h.promise().error;
            h.destroy();
            if (error) std::rethrow_exception(error);
            const int x = ChunkOrigin(c.x) + CHUNK_SIZE / 2, z = ChunkOrigin(c.z) + CHUNK_SIZE / 2;
            tree.Generate(x, map->GetMaxY(x, z) + 1, z);
            ChunkSunLightComputer::ComputeRays(*map, c.x, c.z);
            ChunkSunLightComputer::Scatter(*map, columns, c.x, c.z);
            terrain.GeneratePlants(c.x, c.z);
        }
        const List3D<Chunk>& list = map->GetChunks();
        // GetMaxY() is exclusive here, and heights without a chunk are skipped.
        for (Vector3i c : disc)
            for (int cy = list.GetMinY(); cy < list.GetMaxY(); ++cy)
                if (Chunk* chunk = map->GetChunk(Vector3i(c.x, cy, c.z))) chunks.push_back(chunk);
    }

    Engine engine;
    Map* map = nullptr;
    std::vector<Chunk*> chunks;  // every chunk of the disc, column by column
};
