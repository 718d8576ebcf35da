#pragma once
#include <optional>

#include "world/List2D.h"
#include "world/Vector3i.h"

// Which chunk columns the world streamer has taken on, and the nearest one
// it has not.
class ColumnMap {
public:
    struct ColumnChunk {
        bool built = false;
    };

    void SetBuilt(int x, int z) { GetColumnChunk(x, z).built = true; }
    // An unloaded column: taken on again when it streams back in. Its entry
    // goes, so the map holds only what is loaded.
    void SetUnbuilt(int x, int z) { columns.Remove(x, z); }
    // Never creates an entry.
    bool IsBuiltConst(int x, int z) const {
        const ColumnChunk* c = columns.SafeGet(x, z);
        return c && c->built;
    }
    bool IsBuilt(int x, int z) const { return IsBuiltConst(x, z); }

    // The nearest column within radius `rad` of (cx, cz) not yet built, as
    // (x, 0, z); ties go to the first in scan order (smallest z, then x).
    std::optional<Vector3i> GetClosestEmptyColumn(int cx, int cz, int rad);

private:
    ColumnChunk& GetColumnChunk(int x, int z) { return *columns.GetInstance(x, z); }

    List2D<ColumnChunk> columns;
};
