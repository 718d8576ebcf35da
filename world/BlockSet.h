#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "world/Atlas.h"
#include "world/Block.h"
#include "world/BlockData.h"

class Log;

// The scene's registry of atlases and block types. It owns them; cells and
// generators refer to them. Enabling numbers the blocks by list position.
class BlockSet : public Component {
public:
    // A cell keeps a 14-bit block index: 0 is air, i + 1 the block with id i.
    static constexpr int MAX_BLOCKS = (1 << 14) - 1;

    void OnEnable() override { Renumber(); }
    // Init(this, i) on every block, then the cell table follows the new ids.
    void Renumber();

    void SetAtlases(std::vector<std::shared_ptr<Atlas>> atlases) { atlases_ = std::move(atlases); }
    const std::vector<std::shared_ptr<Atlas>>& GetAtlases() const { return atlases_; }
    // Index of `atlas` in the atlas list, -1 if it is not there.
    int IndexOfAtlas(const Atlas* atlas) const;

    // Appends without numbering; returns the new block's index. Blocks are
    // never removed: cells store a block's index. A block whose atlas is not
    // in the set throws std::invalid_argument (its faces would name no material).
    int Add(std::unique_ptr<Block> block);

    const Block* GetBlock(int index) const {
        return index >= 0 && index < GetCount() ? blocks_[size_t(index)].get() : nullptr;
    }
    // First block in list order with exactly this name.
    const Block* GetBlock(std::string_view name) const;
    std::vector<const Block*> GetBlocks(std::string_view name) const;
    const std::vector<std::unique_ptr<Block>>& GetBlocks() const { return blocks_; }
    int GetCount() const { return int(blocks_.size()); }

    // Entry i is atlas i's material (nullptr past the last atlas).
    std::vector<std::shared_ptr<Material>> GetMaterials(int count) const;

    // GetBlock(name), with one warning per missing name: modded sets may lack names
    // the world asks for.
    const Block* FindOrWarn(std::string_view name, Log& log);
    const Block* FindOrWarn(std::string_view name);

    // Cell packing: 14-bit index over 2-bit direction. Packing a block that this set
    // has not numbered throws std::invalid_argument.
    uint16_t Pack(BlockData data) const {
        if (!data.block) return uint16_t(uint8_t(data.direction) & 3);
        size_t index = size_t(data.block->GetBlockId() + 1);
        if (index == 0 || index >= cellTable_.size() || cellTable_[index] != data.block)
            ThrowNotNumbered(*data.block);
        return uint16_t(index << 2 | (uint8_t(data.direction) & 3));
    }
    BlockData Unpack(uint16_t packed) const {
        return {cellTable_[packed >> 2], BlockDirection(packed & 3)};
    }

private:
    [[noreturn]] static void ThrowNotNumbered(const Block& block);
    // Throws std::invalid_argument when the block's atlas is not one of the set's.
    void CheckAtlas(const Block& block) const;

    std::vector<std::shared_ptr<Atlas>> atlases_;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<const Block*> cellTable_{nullptr};  // [0] is air
    std::set<std::string, std::less<>> warned_;
};
