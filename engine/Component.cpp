/*
 * Reaches the scene and engine through the owning object, and pairs OnEnable with OnDisable as the
 * enabled flag changes. The accessors use object_ unchecked, so they need a component already
 * attached to an object.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Before Awake, under an inactive object or during destruction, only the flag changes and no
    // callback runs.
    if (!awoken_ || !object_->activeInHierarchy() || object_->destroyPending()) return;
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
        // Start is queued, not called here, so it comes after OnEnable.
        if (!started_) scene().pendingStart_.push_back(ref<Component>());
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return engine().routines.Start(std::move(routine), this, alive_);
}

void Component::StopCoroutine(const RoutineHandle& handle) { engine().routines.Stop(handle); }

void Component::StopAllCoroutines() { engine().routines.StopAll(this); }

void Component::SetUpdateAsleep(bool asleep) {
    if (asleep == updateAsleep_) return;
    updateAsleep_ = asleep;
    // Without an object there is no scene to tell, so only the flag is kept.
    if (object_) scene().OnUpdateAsleep(*this);
}
