#pragma once
#include <memory>
#include <string>

#include "engine/Material.h"

// A rectangle of an atlas texture in normalized coordinates, corners
// (x, y) and (x + width, y + height). y grows up from the image's bottom edge,
// as mesh texture coordinates do.
struct TextureRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TextureRect&) const = default;
};

// A texture atlas of width x height tiles and the material that draws every
// block using it. See-through atlases (`alpha`) make their blocks pass light.
class Atlas {
public:
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    int GetWidth() const { return width_; }
    void SetWidth(int width) { width_ = width; }
    int GetHeight() const { return height_; }
    void SetHeight(int height) { height_ = height; }
    bool IsAlpha() const { return alpha_; }
    void SetAlpha(bool alpha) { alpha_ = alpha; }

    float GetTileSizeX() const { return 1.0f / float(width_); }
    float GetTileSizeY() const { return 1.0f / float(height_); }
    // Tile (col, row) of the grid, row 0 being the image's top row.
    TextureRect TileRect(int col, int row) const {
        return {float(col) * GetTileSizeX(), float(height_ - 1 - row) * GetTileSizeY(),
                GetTileSizeX(), GetTileSizeY()};
    }

private:
    std::string name_;
    int width_ = 1;
    int height_ = 1;
    std::shared_ptr<Material> material_;
    bool alpha_ = false;
};
