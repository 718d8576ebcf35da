/*
 * Owns the objects and carries their components through Awake, OnEnable, Start, OnDisable and
 * OnDestroy, with flags on each component that record the steps taken. Build puts off waking its
 * batch until the outermost build ends; Wake then queues Start, which StartPending sends later.
 * Destroy only marks a subtree, and FlushDestroyed sends the last callbacks and frees it. The
 * component lists hold plain pointers, so FlushDestroyed takes entries out before it frees their
 * objects.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/MeshRenderer.h"

Scene::~Scene() {
    // Components may reach other objects from OnDestroy: keep all alive until
    // every callback has run.
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
    // A second pass: the OnDisable calls of the whole scene come before the first OnDestroy.
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->awoken_) c->OnDestroy();
    objects_.clear();
    for (ComponentList* list : {&updates_, &fixedUpdates_, &guis_, &colliders_, &bodies_,
                                &renderers_, &cameras_, &found_})
        list->Clear();
}

void Scene::Register(Component& c) {
    if (c.hooks_ & Component::UpdateHook) {
        updates_.Add(&c);
        c.inUpdateList_ = true;
    }
    if (c.hooks_ & Component::FixedUpdateHook) fixedUpdates_.Add(&c);
    if (c.hooks_ & Component::GuiHook) guis_.Add(&c);
    if (c.kinds_ & GameObject::ColliderKind) colliders_.Add(&c);
    if (c.kinds_ & GameObject::BodyKind) bodies_.Add(&c);
    if (c.kinds_ & GameObject::CameraKind) cameras_.Add(&c);
    if (c.kinds_ & GameObject::FoundKind) found_.Add(&c);
    if (c.kinds_ & GameObject::RendererKind) {
        renderers_.Add(&c);
        ++renderersVersion_;
    }
}

// Falling asleep marks the list rather than erasing from it here. A component woken while still
// listed is not added twice, which inUpdateList_ guards.
void Scene::OnUpdateAsleep(Component& c) {
    if (!(c.hooks_ & Component::UpdateHook) || c.freed_) return;
    if (c.updateAsleep_) {
        updates_.MarkDrops();
    } else if (!c.inUpdateList_) {
        updates_.Add(&c);
        c.inUpdateList_ = true;
    }
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    o.serial_ = nextSerial_++;
    if (parent) o.transform().SetParent(&parent->transform());
    return o;
}

GameObject& Scene::Instantiate(const Template& tpl, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent) {
    GameObject* root = nullptr;
    Build([&] {
        root = &CreateObject(tpl.name, parent);
        root->transform().SetPosition(position);
        root->transform().SetRotation(rotation);
        if (tpl.build) tpl.build(*root);
    });
    return *root;
}

void Scene::Build(const std::function<void()>& build) {
    ++batchDepth_;
    try {
        build();
    } catch (...) {
        // The depth must come back down on failure too, or no later Build would reach zero and
        // wake its components.
        --batchDepth_;
        throw;
    }
    if (--batchDepth_ > 0) return;
    // Index loop: Awake may create further objects.
    for (size_t i = 0; i < batch_.size(); ++i) Wake(*batch_[i]);
    batch_.clear();
}

void Scene::Wake(Component& c) {
    GameObject& o = *c.object_;
    if (o.destroyPending_ || !o.activeInHierarchy()) return;  // woken when activated
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Asked again because Awake may have switched the component or its object off.
    if (c.enabled_ && !c.enabledCalled_ && o.activeInHierarchy()) {
        c.enabledCalled_ = true;
        c.OnEnable();
        if (!c.started_) pendingStart_.push_back(c.ref<Component>());
    }
}

void Scene::OnActiveChanged(GameObject& root, bool nowActive) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->destroyPending_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (nowActive) {
                // During a build, components that have never been awoken are left for the end of
                // the batch.
                if (batchDepth_ == 0 || c.awoken_) Wake(c);
            } else if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                c.OnDisable();
            }
        }
        // A child switched off itself stays inactive either way, so its whole subtree is passed
        // over.
        for (Transform* t : o->transform().children())
            if (t->gameObject().active_) stack.push_back(&t->gameObject());
    }
}

void Scene::StartPending() {
    // Start may create objects whose Start also belongs to this frame.
    for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
        // Taken out whole, so what Start queues waits for the next round. After eight rounds the
        // rest stays queued for the next call, so Starts that keep creating objects cannot hold up
        // the frame for ever.
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& r : pending) {
            Component* c = r.get();
            // A component disabled and enabled again before its Start is queued twice; the flag
            // skips the second.
            if (!c || c->started_) continue;
            if (!c->enabled_ || !c->object_->activeInHierarchy() || c->object_->destroyPending_)
                continue;  // queued again when next enabled
            c->started_ = true;
            c->Start();
        }
    }
}

// Marks the object and its descendants but frees nothing: they stay in objects_ until
// FlushDestroyed, though the Find methods pass them over at once.
void Scene::Destroy(GameObject& object) {
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (Transform* t : o->transform().children()) stack.push_back(&t->gameObject());
    }
}

void Scene::FlushDestroyed() {
    bool any =
        std::any_of(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyPending_; });
    if (!any) return;
    size_t count = objects_.size();  // objects made by the callbacks below stay
    for (size_t i = 0; i < count; ++i) {
        // Callbacks may create objects and make objects_ reallocate; the pointer to the object
        // itself still holds.
        GameObject* o = objects_[i].get();
        if (!o->destroyPending_) continue;
        for (auto& c : o->components_) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            engine_.routines.StopAll(c.get());
        }
    }
    std::erase_if(survivors_, [](GameObject* o) { return o->destroyPending_; });
    // Objects the callbacks destroyed beyond the first `count` go next frame.
    std::vector<std::unique_ptr<GameObject>> doomed;
    // Moved aside rather than freed, so the lists below can still read each component's flag while
    // dropping it.
    for (size_t i = 0; i < count; ++i)
        if (objects_[i]->destroyPending_) doomed.push_back(std::move(objects_[i]));
    std::erase_if(objects_, [](auto& o) { return !o; });
    for (auto& o : doomed)
        for (auto& c : o->components_) {
            c->freed_ = true;
            if (c->kinds_ & GameObject::RendererKind) ++renderersVersion_;
        }
    auto freed = [](const Component* c) { return c->freed_; };
    for (ComponentList* list : {&updates_, &fixedUpdates_, &guis_, &colliders_, &bodies_,
                                &renderers_, &cameras_, &found_})
        list->EraseIf(freed);
    doomed.clear();
}

void Scene::DontDestroyOnLoad(GameObject& object) {
    // The root is what gets recorded, since Reset judges survival by descent from a survivor.
    GameObject* root = &object;
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    if (std::find(survivors_.begin(), survivors_.end(), root) == survivors_.end())
        survivors_.push_back(root);
}

void Scene::Reset(std::string name) {
    auto survives = [&](GameObject* o) {
        for (GameObject* s : survivors_)
            if (o->transform().IsChildOf(s->transform())) return true;
        return false;
    };
    for (auto& o : objects_)
        if (!survives(o.get())) Destroy(*o);
    FlushDestroyed();
    MoveOrigin(glm::ivec3(0));  // survivors back in place for the next scene
    name_ = std::move(name);
}

void Scene::MoveOrigin(const glm::ivec3& to) {
    if (to == origin_) return;
    // Differences of whole numbers far below 2^24: exact as floats.
    const glm::vec3 by(to - origin_);
    origin_ = to;
    for (auto& o : objects_) {
        // Roots alone are shifted, as children are placed relative to their parents. Moving the
        // origin by 128 in x takes a root from 130 to 2.
        if (!o->transform().parent()) o->transform().localPosition -= by;
        // Objects later in the list still have their old positions when this runs, though origin_
        // is already the new one.
        for (auto& c : o->components()) c->OnOriginMoved(by);
    }
    // Comes last, since boxes made from the old positions can only be made again once the objects
    // have moved.
    for (Component* c : Synced(renderers_)) static_cast<MeshRenderer*>(c)->RefreshBounds();
}

// Searches in creation order and returns the first match; objects marked by Destroy are skipped
// though they still exist.
GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag_ == tag && !o->destroyPending_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag_ == tag && !o->destroyPending_ && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name_ == name && !o->destroyPending_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

size_t Scene::CountWithTag(std::string_view tag) const {
    return size_t(std::count_if(objects_.begin(), objects_.end(), [&](auto& o) {
        return o->tag_ == tag && !o->destroyPending_ && o->activeInHierarchy();
    }));
}

void Scene::QueueUpload(MeshRenderer& renderer) {
    // Held as a Ref, so a renderer removed before the uploads are taken reads as null.
    uploads_.push_back(renderer.ref<MeshRenderer>());
}

std::vector<Ref<MeshRenderer>> Scene::TakeUploads() {
    std::vector<Ref<MeshRenderer>> out;
    out.swap(uploads_);
    // Clearing the flag marks the renderer as no longer queued. Removed ones stay in the result,
    // so the caller must test each Ref.
    for (auto& r : out)
        if (r) r->uploadQueued_ = false;
    return out;
}
