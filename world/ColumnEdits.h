#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "world/ChunkCoords.h"
#include "world/Vector3i.h"

// The player's changes, kept per chunk column as the packed cell each edited
// position holds now. Generation is repeatable, so a column rebuilt from its
// generation plus this diff is the column the player left, however often it
// was unloaded in between.
class ColumnEdits {
public:
    // Cell key inside a column: local x and z, world y.
    using Cells = std::map<uint32_t, uint16_t>;

    void Record(Vector3i pos, uint16_t packed);
    // The column's edits; nullptr if it has none.
    const Cells* Find(int cx, int cz) const;
    bool IsEdited(Vector3i pos) const;
    int EditedColumns() const { return int(columns_.size()); }
    // Puts back a column's cells kept from an earlier run, replacing its own.
    void Restore(int cx, int cz, Cells cells);
    template <class F>  // f(cx, cz, cells) for every edited column
    void ForEachColumn(F&& f) const {
        for (const auto& [column, cells] : columns_) f(column.first, column.second, cells);
    }
    // Told of the column of every change Record keeps (a kept world's writer).
    std::function<void(int cx, int cz)> onColumnEdited;
    // Told once of a column about to hold its first edit, which may Record
    // more into it: what the world added on its own (grass) is kept with it.
    std::function<void(int cx, int cz)> onFirstEdit;
    // Told before the world's edit of `pos` changes anything (light/WorldEdit.h):
    // work under way on a copy of the cells around it lands first.
    std::function<void(Vector3i pos)> beforeEdit;

    static uint32_t Key(Vector3i pos) {
        return uint32_t(pos.y) << (2 * CHUNK_BITS) | uint32_t(LocalOf(pos.z)) << CHUNK_BITS |
               uint32_t(LocalOf(pos.x));
    }
    // The world position of a key in column (cx, cz).
    static Vector3i Position(int cx, int cz, uint32_t key) {
        return {ChunkOrigin(cx) + LocalOf(int(key)), int(key >> (2 * CHUNK_BITS)),
                ChunkOrigin(cz) + LocalOf(int(key >> CHUNK_BITS))};
    }

private:
    std::map<std::pair<int, int>, Cells> columns_;
};
