#pragma once

class Chunk;

// The map's change seam: how whoever shows the map's chunks (the chunk
// meshes, mesh/ChunkMeshes.h) hears that a chunk's cells or light changed,
// and tells the light code what it already has waiting. The map calls it
// (Map::SetChunkChanges); world/ knows nothing of meshes. Main thread only.
class ChunkChanges {
public:
    // What is shown of a chunk.
    enum class View {
        None,     // nothing yet: the chunk's light is read when it is first shown
        Waiting,  // a change is already waiting to be shown
        Current,  // shown as it is
    };

    virtual ~ChunkChanges() = default;

    // The chunk's cells changed, or a face toward it: it is shown again in
    // full (made first when it had no view).
    virtual void CellsChanged(Chunk& chunk) = 0;
    // Only the light the chunk's view shows changed; for a View::Current chunk.
    virtual void LightChanged(Chunk& chunk) = 0;
    virtual View ViewOf(const Chunk& chunk) const = 0;
    // A full showing is asked for or under way: the chunk does not show its cells yet.
    virtual bool RebuildPending(const Chunk& chunk) const = 0;
    // The chunk is about to be freed; its view goes with it.
    virtual void ChunkUnloading(Chunk& chunk) = 0;
};
