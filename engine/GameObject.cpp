/*
 * Keeps an object's active state and component list in step with its scene: SetActive reports only
 * changes of the effective state, and Attach fills in a component's fields before the scene
 * registers it and then wakes it or, while a batch is open, queues it.
 */
#include "engine/GameObject.h"

#include "engine/Scene.h"

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().active_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == active_) return;
    bool was = activeInHierarchy();
    active_ = active;
    bool now = activeInHierarchy();
    // Below an inactive parent both readings are false, so only the object's own flag changes and
    // the scene hears nothing.
    if (was != now) scene_.OnActiveChanged(*this, now);
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t hooks, uint8_t kinds) {
    Component* c = component.get();
    c->object_ = this;
    c->hooks_ = hooks;
    c->kinds_ = kinds;
    // Components per object stay far below 2^16.
    c->order_ = (serial_ << 16) | uint64_t(components_.size());
    components_.push_back(std::move(component));
    scene_.Register(*c);
    if (scene_.batchDepth_ > 0)
        scene_.batch_.push_back(c);
    else
        scene_.Wake(*c);
}

int GameObject::SendMessage(std::string_view name) {
    int handled = 0;
    // Index loop: a handler may add components.
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->OnMessage(name)) ++handled;
    return handled;
}
