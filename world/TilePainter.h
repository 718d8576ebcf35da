#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Texture;

// Pixel-art block tiles painted in code, so the repo holds no art it cannot
// rebuild. Each tile is deterministic and wraps seamlessly on every edge.
constexpr int TILE_SIZE = 16;

// The names of the tiles the painter knows, in a stable order.
const std::vector<std::string_view>& TileNames();
bool HasTile(std::string_view name);

// An RGBA atlas of width x height tiles, filled row by row from `tiles`
// (an empty name or a missing entry leaves that tile clear).
std::shared_ptr<Texture> PaintAtlas(const std::vector<std::string>& tiles, int width, int height);
