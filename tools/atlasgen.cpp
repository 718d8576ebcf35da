// Writes the block set's atlas textures as PNGs, to look at the generated art.
//   vexlings-atlasgen [--blocks FILE] [--scale N] OUTDIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Texture.h"
#include "world/BlockSet.h"
#include "world/BlockSetLoader.h"

namespace {

// Nearest-neighbour enlargement so single pixels can be judged.
Texture Scaled(const Texture& src, int scale) {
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

int Usage() {
    std::fputs("usage: vexlings-atlasgen [--blocks FILE] [--scale N] OUTDIR\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string blocks, outDir;
    int scale = 1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--blocks" && i + 1 < argc) {
            blocks = argv[++i];
        } else if (arg == "--scale" && i + 1 < argc) {
            try {
                scale = std::stoi(argv[++i]);
            } catch (const std::exception&) {
                scale = 0;
            }
            if (scale < 1 || scale > 64) {
                std::fprintf(stderr, "vexlings-atlasgen: --scale: want 1 to 64, got %s\n", argv[i]);
                return 2;
            }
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
        if (!material || !material->mainTexture) continue;
        std::filesystem::path png = std::filesystem::path(outDir) / (atlas->GetName() + ".png");
        const Texture& tex = *material->mainTexture;
        bool ok = scale == 1 ? tex.SavePng(png) : Scaled(tex, scale).SavePng(png);
        if (!ok) {
            std::fprintf(stderr, "vexlings-atlasgen: %s: cannot write\n", png.string().c_str());
            return 1;
        }
        std::printf("%s  %dx%d tiles, %dx%d px\n", png.string().c_str(), atlas->GetWidth(),
                    atlas->GetHeight(), tex.width, tex.height);
    }
    return 0;
}
