#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "world/Atlas.h"
#include "world/CubeFace.h"
#include "world/Vector3i.h"

class BlockSet;
class Map;
struct GuiRect;
struct GuiTexCoords;

// What a cell looks like and how it behaves. Block types are shared read-only
// assets owned by the block set; cells refer to them.
class Block {
public:
    enum class Kind : uint8_t { Cube, Cross, Cactus, Fluid };

    virtual ~Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    virtual TextureRect GetPreviewFace() const = 0;
    virtual bool IsSolid() const = 0;
    // Draws the preview tile into `rect` (world/BlockPreview.cpp); true when
    // the mouse went down inside it.
    bool DrawPreview(const GuiRect& rect) const;
    // The part of the atlas the preview samples: the preview tile less half
    // a texel all round, so neither nearest nor linear sampling reaches the
    // neighbouring tile.
    GuiTexCoords PreviewCoords() const;

    // Takes the atlas's alpha and numbers the block within `blockSet`.
    void Init(const BlockSet& blockSet, int blockId);

    Kind GetKind() const { return kind_; }
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Atlas* GetAtlas() const { return atlas_.get(); }
    void SetAtlas(std::shared_ptr<Atlas> atlas) { atlas_ = std::move(atlas); }
    int GetAtlasID() const { return atlasId_; }
    int GetBlockId() const { return blockId_; }
    uint8_t GetLight() const { return light_; }
    void SetLight(int light) { light_ = uint8_t(std::clamp(light, 0, 15)); }
    bool IsAlpha() const { return alpha_; }

protected:
    explicit Block(Kind kind) : kind_(kind) {}

private:
    std::shared_ptr<Atlas> atlas_;
    uint8_t light_ = 0;
    bool alpha_ = false;
    Kind kind_;
    int atlasId_ = -1;
    int blockId_ = -1;  // -1 until the block set numbers it
    std::string name_;
};

class Cube : public Block {
public:
    Cube() : Block(Kind::Cube) {}

    TextureRect forward, back, right, left, up, down;

    TextureRect GetPreviewFace() const override { return forward; }
    bool IsSolid() const override { return true; }

    // The rectangle showing on world face `face` when the block faces `dir`.
    TextureRect GetFace(CubeFace face, BlockDirection dir) const {
        switch (TransformFace(face, dir)) {
            case CubeFace::Front:
                return forward;
            case CubeFace::Back:
                return back;
            case CubeFace::Right:
                return right;
            case CubeFace::Left:
                return left;
            case CubeFace::Top:
                return up;
            case CubeFace::Bottom:
                return down;
        }
        return {};
    }

    // Which of the cube's own faces shows on world face `face` for direction `dir`.
    static CubeFace TransformFace(CubeFace face, BlockDirection dir) {
        if (unsigned(face) > 3) return face;  // Top and Bottom never turn
        // Side faces as quarter turns: Front 0, Right 1, Back 2, Left 3; the
        // direction adds Z_PLUS 0, X_MINUS 1, Z_MINUS 2, X_PLUS 3.
        static constexpr int faceTurns[4] = {0, 2, 1, 3};  // by CubeFace
        static constexpr int dirTurns[4] = {0, 3, 2, 1};   // by BlockDirection
        static constexpr CubeFace byTurns[4] = {CubeFace::Front, CubeFace::Right, CubeFace::Back,
                                                CubeFace::Left};
        int turns = faceTurns[int(face)] + dirTurns[int(dir) & 3];
        return byTurns[turns & 3];
    }
};

class Cross : public Block {
public:
    Cross() : Block(Kind::Cross) {}

    TextureRect face;

    void SetFace(TextureRect rect) { face = rect; }
    TextureRect GetFace() const { return face; }
    TextureRect GetPreviewFace() const override { return face; }
    bool IsSolid() const override { return false; }
};

class Cactus : public Block {
public:
    Cactus() : Block(Kind::Cactus) {}

    TextureRect side, slice;

    TextureRect GetFace(CubeFace face) const {
        switch (face) {
            case CubeFace::Front:
            case CubeFace::Back:
            case CubeFace::Right:
            case CubeFace::Left:
                return side;
            case CubeFace::Top:
            case CubeFace::Bottom:
                return slice;
        }
        return {};
    }
    TextureRect GetPreviewFace() const override { return side; }
    bool IsSolid() const override { return true; }
};

class Fluid : public Block {
public:
    Fluid() : Block(Kind::Fluid) {}

    TextureRect face;

    TextureRect GetPreviewFace() const override { return face; }
    bool IsSolid() const override { return false; }
};
