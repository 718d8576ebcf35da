/*
 * Keeps the block list and the table that turns packed cell values back into blocks. Add only
 * appends to the list; Renumber then gives each block its id and rebuilds the table, and until
 * that has run Pack refuses the new block. Lookups by name scan the list in order.
 */
#include "world/BlockSet.h"

#include "engine/Engine.h"
#include "services/Log.h"

void BlockSet::Renumber() {
    // This check and the atlas check come before the table is touched, so a throw leaves the old
    // numbering in place.
    if (blocks_.size() > size_t(MAX_BLOCKS))
        throw std::length_error("BlockSet: " + std::to_string(blocks_.size()) +
                                " blocks, at most " + std::to_string(MAX_BLOCKS) + " fit a cell");
    for (const auto& block : blocks_) CheckAtlas(*block);  // the atlases may have been replaced
    // Slot 0 stays null for air. The block with id 4 sits in slot 5, so with direction 3 it packs
    // to 5 * 4 + 3 = 23.
    cellTable_.assign(blocks_.size() + 1, nullptr);
    for (size_t i = 0; i < blocks_.size(); ++i) {
        blocks_[i]->Init(*this, int(i));
        cellTable_[i + 1] = blocks_[i].get();
    }
}

int BlockSet::IndexOfAtlas(const Atlas* atlas) const {
    for (size_t i = 0; i < atlases_.size(); ++i)
        if (atlases_[i].get() == atlas) return int(i);
    return -1;
}

int BlockSet::Add(std::unique_ptr<Block> block) {
    // Checked before the append, so a refused block leaves the list unchanged.
    CheckAtlas(*block);
    blocks_.push_back(std::move(block));
    return GetCount() - 1;
}

void BlockSet::CheckAtlas(const Block& block) const {
    const Atlas* atlas = block.GetAtlas();
    // A block with no atlas at all passes.
    if (!atlas || IndexOfAtlas(atlas) >= 0) return;
    throw std::invalid_argument("block \"" + block.GetName() + "\": its atlas \"" +
                                atlas->GetName() + "\" is not in the block set");
}

const Block* BlockSet::GetBlock(std::string_view name) const {
    for (auto& b : blocks_)
        if (b->GetName() == name) return b.get();
    return nullptr;
}

std::vector<const Block*> BlockSet::GetBlocks(std::string_view name) const {
    std::vector<const Block*> out;
    for (auto& b : blocks_)
        if (b->GetName() == name) out.push_back(b.get());
    return out;
}

std::vector<std::shared_ptr<Material>> BlockSet::GetMaterials(int count) const {
    std::vector<std::shared_ptr<Material>> out(size_t(count > 0 ? count : 0));
    for (size_t i = 0; i < out.size() && i < atlases_.size(); ++i)
        out[i] = atlases_[i]->GetMaterial();
    return out;
}

const Block* BlockSet::FindOrWarn(std::string_view name, Log& log) {
    const Block* block = GetBlock(name);
    // emplace reports true only on the first insertion of a name, which limits the log to one
    // warning for it.
    if (!block && warned_.emplace(name).second)
        log.Warning("block set has no block named \"" + std::string(name) + "\"");
    return block;
}

const Block* BlockSet::FindOrWarn(std::string_view name) { return FindOrWarn(name, engine().log); }

void BlockSet::ThrowNotNumbered(const Block& block) {
    throw std::invalid_argument("block \"" + block.GetName() +
                                "\" is not numbered in the map's block set");
}
