#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "generation/ColumnJob.h"
#include "generation/ColumnLoader.h"
#include "generation/TerrainGenerator.h"
#include "mesh/ChunkMeshes.h"
#include "support/TestWorld.h"
#include "world/ColumnEdits.h"
#include "world/ColumnMap.h"

// A map with the terrain's blocks, and the loader the streamer would use,
// without the streamer: columns go in exactly when a test says so.
struct LoaderWorld {
    explicit LoaderWorld(uint64_t seed = 4) : w(TERRAIN_BLOCKS, seed) {
        terrain = std::make_unique<TerrainGenerator>(*w.map);
        generator = std::make_unique<ColumnGenerator>(
            *terrain, std::vector<ColumnGenerator::TreeKind>{}, w.blockSet, seed);
        loader = std::make_unique<ColumnLoader>(*w.map, columns, edits, *terrain);
        w.map->SetEditLog(&edits);
    }
    ~LoaderWorld() { w.map->SetEditLog(nullptr); }

    std::shared_ptr<ColumnJob> Generate(int cx, int cz) {
        auto job = std::make_shared<ColumnJob>();
        job->cx = cx;
        job->cz = cz;
        generator->Generate(*job);
        return job;
    }
    void Load(const ColumnJob& job) {
        loader->CommitCells(job);
        loader->Light(job.cx, job.cz);
        loader->DirtyRenderers(job.cx, job.cz);
    }
    // One frame: every marked renderer builds its mesh.
    void BuildMeshes() { w.engine.Frame(1.0 / 60.0); }
    ChunkRenderer* Renderer(Vector3i chunkPos) {
        Chunk* chunk = w.map->GetChunk(chunkPos);
        return chunk ? ChunkMeshes::Renderer(*chunk) : nullptr;
    }

    TestWorld w;
    ColumnMap columns;
    ColumnEdits edits;
    std::unique_ptr<TerrainGenerator> terrain;
    std::unique_ptr<ColumnGenerator> generator;
    std::unique_ptr<ColumnLoader> loader;
};
