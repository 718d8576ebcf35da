#pragma once
// Light worked out from scratch, to check the light that edits and first
// light keep up to date. Nothing here is shared with the game's light code:
// a box of cells, its sources (emitters; cells the sun store's rays put in
// direct sun), and a breadth-first spread one level at a time from the
// brightest, so that every cell is settled at its final level the first time
// it is taken out.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "world/Map.h"

class ReferenceLight {
public:
    using Filter = std::function<bool(Vector3i)>;

    // Lights the box [min, max] (corners included) of `map`. Sun light leaves
    // only cells for which `sunPassesOn` holds (first light holds back unbuilt
    // columns); block light leaves any cell. Cells below y 0 take light but
    // pass none on.
    ReferenceLight(const Map& map, Vector3i min, Vector3i max, const Filter& sunPassesOn)
        : min_(min), size_(max - min + Vector3i::one) {
        const SunLightMap& sun = map.GetSunLightmap();
        block_ = Solve(
            map, [](Vector3i, BlockData b) { return b.GetLight(); }, [](Vector3i) { return true; });
        sun_ = Solve(
            map,
            [&](Vector3i p, BlockData) {
                return sun.IsSunLight(Chunk::ToChunkPosition(p), Chunk::ToLocalPosition(p), p.y)
                           ? 15
                           : 0;
            },
            sunPassesOn);
    }

    // Read as the stores read: at least 1.
    int Block(Vector3i p) const { return Read(block_, p); }
    int Sun(Vector3i p) const { return Read(sun_, p); }

    // Where the map's stores differ from this light inside [min, max]: the
    // number of cells and the first few, or "" when they agree.
    std::string Differences(const Map& map, Vector3i min, Vector3i max) const {
        std::ostringstream out;
        int count = 0;
        for (int z = min.z; z <= max.z; ++z)
            for (int y = min.y; y <= max.y; ++y)
                for (int x = min.x; x <= max.x; ++x) {
                    Vector3i p(x, y, z);
                    int block = map.GetLightmap().GetLight(p),
                        sun = map.GetSunLightmap().GetLight(p);
                    if (block == Block(p) && sun == Sun(p)) continue;
                    if (++count <= 5)
                        out << " " << p.ToString() << " block " << block << " (from scratch "
                            << Block(p) << ") sun " << sun << " (" << Sun(p) << ");";
                }
        if (count == 0) return "";
        return std::to_string(count) + " cells differ:" + out.str();
    }

private:
    template <class Source, class PassesOn>
    std::vector<int> Solve(const Map& map, Source source, PassesOn passesOn) const {
        std::vector<int> level(size_t(size_.x) * size_.y * size_.z, 0);
        std::vector<Vector3i> bucket[16];
        for (int z = 0; z < size_.z; ++z)
            for (int y = 0; y < size_.y; ++y)
                for (int x = 0; x < size_.x; ++x) {
                    Vector3i p = min_ + Vector3i(x, y, z);
                    int s = source(p, map.GetBlock(p));
                    if (s < 2) continue;
                    level[Index(p)] = s;
                    bucket[s].push_back(p);
                }
        for (int light = 15; light >= 2; --light)
            for (size_t i = 0; i < bucket[light].size(); ++i) {
                Vector3i p = bucket[light][i];
                if (level[Index(p)] != light || p.y < 0 || !passesOn(p)) continue;
                // One less out of an empty cell, two less out of a block.
                int next = light - (map.GetBlock(p).IsEmpty() ? 1 : 2);
                if (next < 2) continue;
                for (Vector3i d : Vector3i::directions) {
                    Vector3i n = p + d;
                    if (!Inside(n) || !map.GetBlock(n).IsAlpha() || level[Index(n)] >= next)
                        continue;
                    level[Index(n)] = next;
                    bucket[next].push_back(n);
                }
            }
        return level;
    }

    bool Inside(Vector3i p) const {
        Vector3i l = p - min_;
        return l.x >= 0 && l.y >= 0 && l.z >= 0 && l.x < size_.x && l.y < size_.y && l.z < size_.z;
    }
    size_t Index(Vector3i p) const {
        Vector3i l = p - min_;
        return (size_t(l.z) * size_.y + l.y) * size_.x + l.x;
    }
    int Read(const std::vector<int>& level, Vector3i p) const {
        int v = Inside(p) ? level[Index(p)] : 0;
        return v > 1 ? v : 1;
    }

    Vector3i min_, size_;
    std::vector<int> block_, sun_;
};
