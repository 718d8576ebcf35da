#include "horizon/SurfaceSampler.h"

#include <algorithm>

#include "generation/Lerp.h"
#include "generation/NoiseArray2D.h"
#include "generation/NoiseArray3D.h"

namespace {
constexpr int STEP = NoiseArray3D::STEP;
static_assert(NoiseArray2D::STEP == STEP);
// The noise arrays sample their lattice every STEP blocks from a chunk
// origin and read a cell one block on: the lattice point below p + 1.
int LatticeBelow(int p) { return (p >= 0 ? p : p - (STEP - 1)) / STEP * STEP; }
}  // namespace

SurfaceSampler::SurfaceSampler(TerrainGenerator& terrain)
    : terrain2D_(terrain.GetTerrainNoise().GetNoiseSource()),
      island2D_(terrain.GetIslandNoise().GetNoiseSource()),
      terrain3D_(terrain.GetTerrainNoise3D().GetNoiseSource()),
      island3D_(terrain.GetIslandNoise3D().GetNoiseSource()),
      cave3D_(terrain.GetCaveNoise3D().GetNoiseSource()),
      rules_(terrain, stub_) {}

float SurfaceSampler::Field(const PerlinNoise2D& noise, int x, int z) {
    const int px = x + 1, pz = z + 1;
    const int lx = LatticeBelow(px), lz = LatticeBelow(pz);
    const float a = noise.Noise(float(lx), float(lz)), b = noise.Noise(float(lx + STEP), float(lz));
    const float c = noise.Noise(float(lx), float(lz + STEP));
    const float d = noise.Noise(float(lx + STEP), float(lz + STEP));
    const float t = float(px - lx) / STEP;
    return Lerp(Lerp(a, b, t), Lerp(c, d, t), float(pz - lz) / STEP);
}

float SurfaceSampler::Field(const PerlinNoise3D& noise, int x, int y, int z) {
    const int px = x + 1, py = y + 1, pz = z + 1;
    const int lx = LatticeBelow(px), ly = LatticeBelow(py), lz = LatticeBelow(pz);
    auto at = [&](int dx, int dy, int dz) {
        return noise.Noise(float(lx + dx), float(ly + dy), float(lz + dz));
    };
    const float tx = float(px - lx) / STEP;
    const float e00 = Lerp(at(0, 0, 0), at(STEP, 0, 0), tx);
    const float e10 = Lerp(at(0, STEP, 0), at(STEP, STEP, 0), tx);
    const float e01 = Lerp(at(0, 0, STEP), at(STEP, 0, STEP), tx);
    const float e11 = Lerp(at(0, STEP, STEP), at(STEP, STEP, STEP), tx);
    const float ty = float(py - ly) / STEP;
    return Lerp(Lerp(e00, e10, ty), Lerp(e01, e11, ty), float(pz - lz) / STEP);
}

SurfaceSampler::Surface SurfaceSampler::At(int x, int z) const {
    // The heights as TerrainGenerator::GetTerrainHeight / GetIslandHeight.
    const int ground = int(Field(terrain2D_, x, z) * 10.0f) + 20;
    const int island = int(Field(island2D_, x, z) * 50.0f) + 20;
    constexpr int SEA = TerrainGenerator::WATER_LEVEL;
    // Down from the highest cell the rules may fill to the first solid one;
    // at the sea the water lies on top of whatever is under it.
    for (int y = std::max(ground, island); y >= SEA; --y) {
        const Block* block =
            y <= ground ? rules_.Material(Field(terrain3D_, x, y, z))
                        : rules_.IslandBlock(Field(cave3D_, x, y, z), Field(island3D_, x, y, z));
        if (!block) continue;
        // Sunlit dirt at the top is grass after the plant pass.
        if (block == rules_.GetDirt() && rules_.GetGrass()) block = rules_.GetGrass();
        return {y, block};
    }
    return {SEA, rules_.GetWater()};
}
