#pragma once
#include <cstdint>

#include "world/Block.h"
#include "world/CubeFace.h"

// The value of one world cell: a block type (nullptr is air) and the direction
// its front faces. Chunks keep it packed in 16 bits (see Chunk).
struct BlockData {
    const Block* block = nullptr;
    BlockDirection direction = BlockDirection::Z_PLUS;

    constexpr BlockData() = default;
    constexpr BlockData(const Block* block) : block(block) {}
    constexpr BlockData(const Block* block, BlockDirection direction)
        : block(block), direction(direction) {}

    const Block* GetBlock() const { return block; }
    BlockDirection GetDirection() const { return direction; }
    void SetDirection(BlockDirection dir) { direction = dir; }

    bool IsEmpty() const { return block == nullptr; }
    // Air counts as see-through.
    bool IsAlpha() const { return !block || block->IsAlpha(); }
    bool IsSolid() const { return block && block->IsSolid(); }
    bool IsFluid() const { return block && block->GetKind() == Block::Kind::Fluid; }
    uint8_t GetLight() const { return block ? block->GetLight() : 0; }

    bool operator==(const BlockData&) const = default;
};
