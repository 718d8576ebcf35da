/*
 * Keeps one box per renderer, at the index stored in the renderer's slot, and sums up the static
 * ones twice: by run of neighbours in the list and by region of the world. A new version number
 * makes Sync rebuild the list, copying boxes that are still good; otherwise it remakes just the
 * boxes marked stale. Region sums may then be too large until they are gathered again, while run
 * sums are redone at once.
 */
#include "engine/RendererBoxes.h"

#include <algorithm>

#include "engine/CameraMatrices.h"
#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"

namespace {

inline void Grow(RendererBoxes::Region& region, const RendererBoxes::Box& box) {
    // With no members the old corners are leftovers, so the first box replaces them instead of
    // joining them.
    region.min = region.members ? glm::min(region.min, box.min) : box.min;
    region.max = region.members ? glm::max(region.max, box.max) : box.max;
    ++region.members;
}

inline void Add(RendererBoxes::Run& run, const RendererBoxes::Box& box) {
    if (box.kind == RendererBoxes::Moving) run.anyMoving = true;
    if (box.kind != RendererBoxes::Static) return;
    run.min = run.anyStatic ? glm::min(run.min, box.min) : box.min;
    run.max = run.anyStatic ? glm::max(run.max, box.max) : box.max;
    run.anyStatic = true;
}

}  // namespace

RendererBoxes::Box RendererBoxes::Make(MeshRenderer& r) {
    // Cleared before the early returns, so a moving or empty renderer is not made again until it
    // is next marked.
    r.boxStale_ = false;
    Box box;
    if (!r.isStatic) {
        box.kind = Moving;
        return box;
    }
    MeshFilter* filter = r.filter();
    if (!filter || !filter->mesh || filter->mesh->vertexCount() == 0) return box;
    r.model_ = r.transform().localToWorld();
    WorldBounds(*filter->mesh, r.model_, box.min, box.max);
    box.kind = Static;
    // The centre over the region size, rounded down: x from 60 to 76 gives 136 * 0.5 / 64 = 1.06,
    // so cell 1. Floor puts a centre of -8 in cell -1, where a plain cast would give cell 0.
    box.region = RegionAt(glm::ivec3(glm::floor((box.min + box.max) * (0.5f / REGION_SIZE))));
    return box;
}

size_t RendererBoxes::CellHash::operator()(const glm::ivec3& c) const {
    return (size_t(uint32_t(c.x)) * 73856093u) ^ (size_t(uint32_t(c.y)) * 19349663u) ^
           (size_t(uint32_t(c.z)) * 83492791u);
}

uint32_t RendererBoxes::RegionAt(const glm::ivec3& cell) {
    auto [it, added] = regionIndex_.try_emplace(cell, 0);
    if (!added) return it->second;
    if (freeRegions_.empty()) {
        it->second = uint32_t(regions_.size());
        regions_.emplace_back();
        regionCells_.push_back(cell);
    } else {
        it->second = freeRegions_.back();
        freeRegions_.pop_back();
        regionCells_[it->second] = cell;
    }
    return it->second;
}

void RendererBoxes::GatherRegions() {
    for (Region& r : regions_) r.members = 0;
    for (const Box& box : boxes_)
        if (box.kind == Static) Grow(regions_[box.region], box);
    FreeEmptyRegions();
}

void RendererBoxes::FreeEmptyRegions() {
    grownRegions_ = 0;
    for (uint32_t i = 0; i < regions_.size(); ++i) {
        if (regions_[i].members) continue;
        auto it = regionIndex_.find(regionCells_[i]);
        // A free entry keeps its old cell, which by now may be missing from the index or belong to
        // another entry.
        if (it == regionIndex_.end() || it->second != i) continue;  // free already
        regionIndex_.erase(it);
        freeRegions_.push_back(i);
    }
}

void RendererBoxes::Sync(const std::vector<Component*>& renderers, uint64_t version) {
    if (version != version_) {
        version_ = version;
        // Dropped unread, since some may be gone; each listed renderer's own flag says whether its
        // box must be made again.
        stale_.clear();
        const size_t n = renderers.size();
        // The last list stays as the one to fill next time: no allocation.
        std::vector<Box>& old = oldBoxes_;
        old.swap(boxes_);
        boxes_.clear();
        boxes_.reserve(n);
        renderers_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            // Each renderer is a read from anywhere in the heap: ask ahead.
            if (i + FETCH_AHEAD < n) __builtin_prefetch(&SlotOf(renderers[i + FETCH_AHEAD]));
            auto* r = static_cast<MeshRenderer*>(renderers[i]);
            size_t was = r->slot_;
            // The slot still counts in the old list here and is overwritten below, after the copy.
            boxes_.push_back(!r->boxStale_ && was < old.size() ? old[was] : Make(*r));
            renderers_[i] = r;
            r->slot_ = i;
        }
        runs_.resize((n + RUN - 1) / RUN);
        for (size_t run = 0; run < runs_.size(); ++run) Gather(run);
        GatherRegions();
        return;
    }
    // Make clears the flag, so a renderer marked twice is made once.
    for (MeshRenderer* r : stale_)
        if (r->boxStale_ && r->slot_ < boxes_.size()) {
            const Box& box = boxes_[r->slot_] = Make(*r);
            Gather(r->slot_ / RUN);
            // The region only grows (still holding every box of it) and its
            // old one keeps a count too many, till the next gathering.
            if (box.kind == Static) {
                Grow(regions_[box.region], box);
                ++grownRegions_;
            }
        }
    stale_.clear();
    // With 1000 boxes, the 251st growth has the regions gathered again.
    if (grownRegions_ > boxes_.size() / REGROW_SHARE) GatherRegions();
}

void RendererBoxes::Gather(size_t run) {
    Run out;
    const size_t end = std::min(boxes_.size(), (run + 1) * RUN);
    for (size_t i = run * RUN; i < end; ++i) Add(out, boxes_[i]);
    runs_[run] = out;
}

const size_t& RendererBoxes::SlotOf(const Component* c) {
    return static_cast<const MeshRenderer*>(c)->slot_;
}

const glm::mat4& RendererBoxes::ModelOf(const MeshRenderer& r) { return r.model_; }
