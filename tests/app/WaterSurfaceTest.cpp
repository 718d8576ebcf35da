#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "GameSceneRun.h"
#include "Sanitized.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/MeshFilter.h"
#include "mesh/ChunkRenderer.h"
#include "world/BlockSet.h"
#include "world/Map.h"

namespace {

constexpr int WALK_FRAMES = 4000;
constexpr int TURN_EVERY = 500;
constexpr float TURN = 9.0f;

Vector3i Round(glm::vec3 p) {
    return {int(std::lround(p.x)), int(std::lround(p.y)), int(std::lround(p.z))};
}

}  // namespace

// Water is see-through and blended, so any water face drawn twice, or left
// behind toward a cell that is no longer air, shows as a lighter patch. After
// a walk that streams new columns in (shores at column borders included),
// every water face of every chunk mesh faces air, and no surface is drawn twice.
TEST(WaterSurface, EveryWaterFaceFacesAirAndIsDrawnOnce) {
    std::vector<uint64_t> seeds{1u, 3u};
    seeds.resize(sanitized::Cases(2, 1));
    for (uint64_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameSceneRun run(seed);
        // The meshes are read below: keep the copies an upload would drop.
        static_cast<HeadlessBackend&>(*run.backend).keepMeshCopies = true;
        Engine& engine = run.engine;
        engine.inputSource = [](Input& input, int64_t frame) {
            input.SetAxis("Vertical", 1.0f);
            if (frame % TURN_EVERY == 0) input.AddAxis("Mouse X", TURN);
        };
        run.Frames(WALK_FRAMES);

        const Map* map = engine.scene().FindObjectOfType<Map>();
        ASSERT_NE(map, nullptr);
        const Block* water = map->GetBlockSet()->GetBlock("Water");
        ASSERT_NE(water, nullptr);
        std::set<std::tuple<int, int, int, int, int, int>> faces;
        int waterFaces = 0;
        for (const ChunkRenderer* r : engine.scene().FindObjectsOfType<ChunkRenderer>()) {
            if (!r->filter || !r->filter->mesh || r->dirty()) continue;
            const Mesh::Arrays m = r->filter->mesh->Unpacked();
            if (int(m.triangles.size()) <= water->GetAtlasID()) continue;
            const glm::vec3 origin = r->gameObject().transform().position();
            const std::vector<int>& tris = m.triangles[size_t(water->GetAtlasID())];
            // Two triangles a face, over four vertices of their own.
            for (size_t t = 0; t + 5 < tris.size(); t += 6) {
                const size_t first =
                    size_t(*std::min_element(tris.begin() + long(t), tris.begin() + long(t) + 6));
                glm::vec3 centre(0.0f);
                for (size_t v = first; v < first + 4; ++v) centre += m.vertices[v];
                centre = centre / 4.0f + origin;
                const glm::vec3 normal = m.normals[first];
                const Vector3i cell = Round(centre - normal * 0.5f);
                const Vector3i toward = Round(centre + normal * 0.5f);
                ++waterFaces;
                EXPECT_TRUE(map->GetBlock(cell).IsFluid()) << cell.ToString();
                EXPECT_TRUE(map->GetBlock(toward).IsEmpty())
                    << "water face of " << cell.ToString() << " toward " << toward.ToString();
                EXPECT_TRUE(
                    faces.insert({cell.x, cell.y, cell.z, toward.x, toward.y, toward.z}).second)
                    << "water face drawn twice at " << cell.ToString();
            }
        }
        EXPECT_GT(waterFaces, 0) << "the walk passes water";
    }
}
