/*
 * Builds the list of meshes to draw for a camera and works out which renderers came into or went
 * out of view since the last update. Collect tests the scene's boxes from coarse to fine: regions,
 * runs, then single boxes. Update compares its result with the previous one through pass numbers
 * written on the renderers, stores the new visible list and only then runs the callbacks.
 */
#include "engine/SceneCulling.h"

#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"

namespace {

enum Seen : uint8_t { Out, Crossing, In };

// Callbacks may add or remove objects, so deliver them after the scan.
void Deliver(const std::vector<Ref<MeshRenderer>>& renderers, bool visible) {
    std::vector<Ref<Component>> receivers;
    for (auto& r : renderers) {
        if (!r) continue;
        for (auto& c : r->gameObject().components()) receivers.push_back(c->ref<Component>());
    }
    // A callback may remove or disable a component later in the list, so each reference is checked
    // again right before its call.
    for (auto& c : receivers) {
        if (!c || !c->enabled()) continue;
        if (visible)
            c->OnBecameVisible();
        else
            c->OnBecameInvisible();
    }
}

}  // namespace

void SceneCulling::Collect(const Scene& scene, const CameraView& view, std::vector<DrawItem>& out) {
    out.clear();
    Frustum frustum = Frustum::FromMatrix(view.viewProjection);
    const RendererBoxes& all = scene.SyncedRendererBoxes();
    const std::vector<RendererBoxes::Box>& boxes = all.boxes();
    const std::vector<RendererBoxes::Run>& runs = all.runs();
    // Regions first: a box of one wholly out or in needs no test of its own.
    const std::vector<RendererBoxes::Region>& regions = all.regions();
    regionSeen_.resize(regions.size());
    for (size_t r = 0; r < regions.size(); ++r) {
        const RendererBoxes::Region& region = regions[r];
        regionSeen_[r] = !region.members || !frustum.IntersectsBox(region.min, region.max) ? Out
                         : frustum.ContainsBox(region.min, region.max)                     ? In
                                                                       : Crossing;
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        // A run of static boxes wholly outside one plane has every box outside it.
        if (i % RendererBoxes::RUN == 0) {
            const RendererBoxes::Run& run = runs[i / RendererBoxes::RUN];
            // A run with a moving box can't be skipped, since moving boxes are placed afresh
            // below. One with neither moving nor static boxes has nothing to draw.
            if (!run.anyMoving && (!run.anyStatic || !frustum.IntersectsBox(run.min, run.max))) {
                // The loop's ++i adds the last step: from i = RUN this gives 2 * RUN - 1, then 2 *
                // RUN, the start of the next run.
                i += RendererBoxes::RUN - 1;
                continue;
            }
        }
        const RendererBoxes::Box& box = boxes[i];
        if (box.kind == RendererBoxes::Empty) continue;
        // A static box is settled before anything else is read.
        if (box.kind == RendererBoxes::Static) {
            const uint8_t seen = regionSeen_[box.region];
            if (seen == Out || (seen == Crossing && !frustum.IntersectsBox(box.min, box.max)))
                continue;
        }
        MeshRenderer* renderer = all.renderers()[i];
        if (!renderer->enabled()) continue;
        const GameObject& object = renderer->gameObject();
        if (object.destroyPending() || !object.activeInHierarchy()) continue;
        MeshFilter* filter = renderer->filter();
        if (!filter || !filter->mesh || filter->mesh->vertexCount() == 0) continue;
        glm::vec3 lo = box.min, hi = box.max;
        glm::mat4 model;
        if (box.kind == RendererBoxes::Static) {
            model = RendererBoxes::ModelOf(*renderer);
        } else {
            // The stored box of a non-static renderer isn't relied on: its bounds come from the
            // current transform and are tested here.
            model = object.transform().localToWorld();
            WorldBounds(*filter->mesh, model, lo, hi);
            if (!frustum.IntersectsBox(lo, hi)) continue;
        }
        out.push_back(
            {renderer, filter->mesh.get(), model, glm::length((lo + hi) * 0.5f - view.position)});
    }
}

void SceneCulling::Update(Scene& scene, const CameraView* view, std::vector<DrawItem>& out) {
    // Marks on the renderers instead of sets: entered and left in one pass each.
    const uint64_t pass = ++lastPass_;
    // The slot lets the loop below find a renderer's old reference without a search.
    for (size_t i = 0; i < visible_.size(); ++i)
        if (MeshRenderer* r = visible_[i].get()) {
            r->isVisible = false;
            r->wasInViewPass_ = pass;
            r->visibleSlot_ = i;
        }
    // Cleared here too, as Collect doesn't run without a view; the whole previous list then counts
    // as left.
    out.clear();
    if (view) Collect(scene, *view, out);
    next_.clear();
    entered_.clear();
    for (auto& item : out) {
        MeshRenderer& r = *item.renderer;
        r.isVisible = true;
        r.inViewPass_ = pass;
        // Still in view: its reference moves on (copies would count on its token).
        if (r.wasInViewPass_ == pass) {
            next_.push_back(std::move(visible_[r.visibleSlot_]));
        } else {
            next_.push_back(r.ref<MeshRenderer>());
            entered_.push_back(next_.back());
        }
    }
    // Must come before the swap, while visible_ still holds the old list. Slots moved from above
    // are passed over, since their renderers carry this pass's mark; removed renderers get no
    // callback.
    left_.clear();
    for (auto& r : visible_)
        if (r && r->inViewPass_ != pass) left_.push_back(std::move(r));
    visible_.swap(next_);
    Deliver(left_, false);
    Deliver(entered_, true);
}
