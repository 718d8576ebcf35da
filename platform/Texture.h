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

    // Throws std::runtime_error naming the file on failure.
    static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& file);
    bool SavePng(const std::filesystem::path& file) const;
};
