#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct TextureGpuData {
    virtual ~TextureGpuData() = default;
};

// An RGBA8 image, rows top to bottom.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool pointFilter = true;  // pixel art stays crisp
    mutable std::unique_ptr<TextureGpuData> gpu;

    // Largest side LoadPng decodes by default (256 MiB of pixels).
    static constexpr int MAX_PNG_SIDE = 8192;
    // PNG only; an image wider or taller than `maxSide` (read from its header)
    // is refused before decoding. Throws std::runtime_error naming the file.
    static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& file,
                                            int maxSide = MAX_PNG_SIDE);
    bool SavePng(const std::filesystem::path& file) const;
};
