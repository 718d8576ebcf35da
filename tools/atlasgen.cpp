// Writes the block set's atlas textures as PNGs, to look at the generated art.
//   vexlings-atlasgen [--blocks FILE] [--scale N] [--repeat N] OUTDIR
// --repeat N lays every tile out N x N times, to check that tiles wrap without seams.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Texture.h"
#include "world/BlockSet.h"
#include "world/BlockSetLoader.h"

namespace {

// Nearest-neighbour enlargement so single pixels can be judged.
Texture Scaled(const Texture& src, int scale) {
    // Integer division leads each output pixel back to its source pixel: with scale 3, output
    // columns 0 to 2 read source column 0 and columns 3 to 5 read column 1.
    Texture out;
    out.width = src.width * scale;
    out.height = src.height * scale;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int k = 0; k < 4; ++k)
                out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4 + size_t(k)] =
                    src.rgba[(size_t(y / scale) * size_t(src.width) + size_t(x / scale)) * 4 +
                             size_t(k)];
    return out;
}

// Each tile of a `cols` x `rows` atlas repeated n x n times in place.
Texture Repeated(const Texture& src, int cols, int rows, int n) {
    // Each tile is repeated inside its own enlarged cell, so the atlas keeps its order of tiles.
    // `cols` and `rows` are divisors and must not be zero.
    int tw = src.width / cols, th = src.height / rows;
    Texture out;
    out.width = src.width * n;
    out.height = src.height * n;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // A cell is n tiles wide, so dividing by that width finds the tile. With 16-pixel
            // tiles and n = 2, x = 40 falls in cell 1 at pixel 8 and reads source column 24.
            int tile = x / (tw * n), tileRow = y / (th * n);
            int sx = tile * tw + x % tw, sy = tileRow * th + y % th;
            for (int k = 0; k < 4; ++k)
                out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4 + size_t(k)] =
                    src.rgba[(size_t(sy) * size_t(src.width) + size_t(sx)) * 4 + size_t(k)];
        }
    return out;
}

// The 2 becomes the exit status, as for a bad number or a block set that fails to load; a failed
// write gives 1.
int Usage() {
    std::fputs("usage: vexlings-atlasgen [--blocks FILE] [--scale N] [--repeat N] OUTDIR\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string blocks, outDir;
    int scale = 1, repeat = 1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that comes last, without its value, matches none of the branches before the
        // usage text.
        if (arg == "--blocks" && i + 1 < argc) {
            blocks = argv[++i];
        } else if ((arg == "--scale" || arg == "--repeat") && i + 1 < argc) {
            // This stays 0 when stoi throws, so the range check below also turns away text that is
            // no number.
            int value = 0;
            try {
                value = std::stoi(argv[++i]);
            } catch (const std::exception&) {
            }
            if (value < 1 || value > 64) {
                std::fprintf(stderr, "vexlings-atlasgen: %s: want 1 to 64, got %s\n", arg.c_str(),
                             argv[i]);
                return 2;
            }
            (arg == "--scale" ? scale : repeat) = value;
        } else if (!arg.empty() && arg[0] != '-' && outDir.empty()) {
            outDir = arg;
        } else {
            return Usage();
        }
    }
    if (outDir.empty()) return Usage();

    BlockSet set;
    std::filesystem::path file = BlockSetPath(blocks, "");
    try {
        LoadBlockSet(set, file);
    } catch (const BlockSetError& e) {
        std::fprintf(stderr, "vexlings-atlasgen: %s\n", e.what());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    for (auto& atlas : set.GetAtlases()) {
        auto& material = atlas->GetMaterial();
        // An atlas without a material or main texture gets no PNG and is no error.
        if (!material || !material->mainTexture) continue;
        std::filesystem::path png = std::filesystem::path(outDir) / (atlas->GetName() + ".png");
        const Texture* view = material->mainTexture.get();
        // Declared outside the `if` because `view` may point at it until the PNG is written.
        Texture tiled;
        if (repeat > 1) {
            tiled = Repeated(*view, atlas->GetWidth(), atlas->GetHeight(), repeat);
            view = &tiled;
        }
        const Texture& tex = *view;
        // Scaling comes after repeating, so the tile sizes above are in the atlas's own pixels.
        bool ok = scale == 1 ? tex.SavePng(png) : Scaled(tex, scale).SavePng(png);
        if (!ok) {
            std::fprintf(stderr, "vexlings-atlasgen: %s: cannot write\n", png.string().c_str());
            // The first failed write ends the run; PNGs already written stay.
            return 1;
        }
        std::printf("%s  %dx%d tiles, %dx%d px\n", png.string().c_str(), atlas->GetWidth(),
                    atlas->GetHeight(), tex.width, tex.height);
    }
    return 0;
}
