/*
 * Caches the atlas's alpha and index, and the block's id.
 */
#include "world/Block.h"

#include "world/BlockSet.h"

void Block::Init(const BlockSet& blockSet, int blockId) {
    if (atlas_) alpha_ = atlas_->IsAlpha();
    atlasId_ = blockSet.IndexOfAtlas(atlas_.get());
    blockId_ = blockId;
}
