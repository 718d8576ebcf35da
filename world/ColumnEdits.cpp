/*
 * Files each change under its chunk column, which Record creates on the first edit; lookups go
 * through Find, which never creates one.
 */
#include "world/ColumnEdits.h"

void ColumnEdits::Record(Vector3i pos, uint16_t packed) {
    if (pos.y < 0) return;  // nothing is stored below the floor
    const std::pair<int, int> column{ChunkOf(pos.x), ChunkOf(pos.z)};
    if (columns_.find(column) == columns_.end()) {
        columns_.emplace(column, Cells{});  // first: the hook's own records land in it
        if (onFirstEdit) onFirstEdit(column.first, column.second);
    }
    // Written after the hook, so this edit wins over anything the hook recorded at the same
    // position.
    columns_[column][Key(pos)] = packed;
    if (onColumnEdited) onColumnEdited(ChunkOf(pos.x), ChunkOf(pos.z));
}

// Calls no hooks. Empty cells remove the column, so its next edit counts as a first one again.
void ColumnEdits::Restore(int cx, int cz, Cells cells) {
    if (cells.empty())
        columns_.erase({cx, cz});
    else
        columns_[{cx, cz}] = std::move(cells);
}

const ColumnEdits::Cells* ColumnEdits::Find(int cx, int cz) const {
    auto it = columns_.find({cx, cz});
    return it == columns_.end() ? nullptr : &it->second;
}

bool ColumnEdits::IsEdited(Vector3i pos) const {
    const Cells* cells = Find(ChunkOf(pos.x), ChunkOf(pos.z));
    return cells && pos.y >= 0 && cells->count(Key(pos)) != 0;
}
