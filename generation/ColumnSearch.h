#pragma once
// The order in which the streamer takes on columns around a centre: nearest
// first, ties to the smallest z, then x; the 3x3 around the centre always
// counts. A cursor keeps how far the columns already built or under way
// reach, so a frame with nothing new to take on costs nothing and a full
// walk over the view square happens only when the centre or radius moves,
// or on Restart (a column inside may have gone).
#include <optional>
#include <utility>
#include <vector>

#include "world/Vector3i.h"

class ColumnSearch {
public:
    // The first column in order from the cursor for which `skip` is false.
    // A skipped column must stay skipped until Restart or a move.
    template <class Skip>
    std::optional<Vector3i> Next(Vector3i centre, int radius, Skip&& skip) {
        if (radius != radius_) Lay(radius);
        if (!(centre == centre_)) {
            centre_ = centre;
            cursor_ = 0;
        }
        for (; cursor_ < offsets_.size(); ++cursor_) {
            const Vector3i c(centre.x + offsets_[cursor_].first, 0,
                             centre.z + offsets_[cursor_].second);
            if (!skip(c)) return c;
        }
        return std::nullopt;
    }
    void Restart() { cursor_ = 0; }

private:
    void Lay(int radius);

    std::vector<std::pair<int, int>> offsets_;  // (dx, dz), in search order
    int radius_ = -1;
    Vector3i centre_;
    size_t cursor_ = 0;
};
