/*
 * Keeps edits by chunk column, then by cell key; a repeated edit replaces the earlier value.
 */
#include "world/ColumnEdits.h"

void ColumnEdits::Record(Vector3i pos, uint16_t packed) {
    if (pos.y < 0) return;  // nothing is stored below the floor
    columns_[{ChunkOf(pos.x), ChunkOf(pos.z)}][Key(pos)] = packed;
}

const ColumnEdits::Cells* ColumnEdits::Find(int cx, int cz) const {
    auto it = columns_.find({cx, cz});
    return it == columns_.end() ? nullptr : &it->second;
}

bool ColumnEdits::IsEdited(Vector3i pos) const {
    const Cells* cells = Find(ChunkOf(pos.x), ChunkOf(pos.z));
    // Key casts y to unsigned, so negative heights are rejected first.
    return cells && pos.y >= 0 && cells->count(Key(pos)) != 0;
}
