#include "engine/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "engine/Scene.h"

void MeshRenderer::RefreshBounds() {
    if (boxStale_) return;  // already waiting, or never made
    boxStale_ = true;
    scene().rendererBoxes().MarkStale(*this);
}

MeshFilter* MeshRenderer::filter() const {
    // Components stay on their object for its whole life.
    if (!filter_) filter_ = gameObject().GetComponent<MeshFilter>();
    return filter_;
}

void MeshRenderer::MeshChanged() {
    RefreshBounds();
    if (!uploadQueued_) {
        uploadQueued_ = true;
        scene().QueueUpload(*this);
    }
}
