#pragma once
#include <vector>

#include "generation/PerlinNoise2D.h"
#include "generation/PerlinNoise3D.h"
#include "generation/TerrainGenerator.h"
#include "world/Map.h"

class Block;

// The top of the generated terrain at any column, straight from the
// generator's noise: the lattice values the chunk noise arrays interpolate,
// interpolated the same way, so a column's answer is what generating and
// lighting it leaves there (its tree aside). Far terrain is drawn from it.
// Read only once made: any thread may ask.
class SurfaceSampler {
public:
    struct Surface {
        int height = 0;              // y of the top cell (WATER_LEVEL or more)
        const Block* top = nullptr;  // its block: water, grass, sand, dirt or stone
        bool operator==(const Surface&) const = default;
    };

    explicit SurfaceSampler(TerrainGenerator& terrain);
    SurfaceSampler(const SurfaceSampler&) = delete;
    SurfaceSampler& operator=(const SurfaceSampler&) = delete;

    Surface At(int x, int z) const;

    const Block* Water() const { return rules_.GetWater(); }
    // Every block At can answer: the sea, grass, dirt and the three materials.
    std::vector<const Block*> Blocks() const {
        return {rules_.GetWater(), rules_.GetGrass(), rules_.GetDirt(), rules_.Material(0.1f),
                rules_.Material(0.8f)};
    }
    const TerrainGenerator& Rules() const { return rules_; }

private:
    // The 2D and 3D fields at a cell, as NoiseArray2D/3D give them.
    static float Field(const PerlinNoise2D& noise, int x, int z);
    static float Field(const PerlinNoise3D& noise, int x, int y, int z);

    PerlinNoise2D terrain2D_, island2D_;
    PerlinNoise3D terrain3D_, island3D_, cave3D_;
    Map stub_;  // the map the copied rules would write; never written
    TerrainGenerator rules_;
};
