#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

class Camera;
class Collider;
class MeshRenderer;
class Rigidbody;
class Scene;

// The per-frame hooks class T overrides, seen from the type of &T::Update:
// it names the last class that declared the callback.
template <class T>
constexpr uint8_t HooksOf() {
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        hooks |= Component::UpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        hooks |= Component::FixedUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>)
        hooks |= Component::GuiHook;
    return hooks;
}

// A component class (and every class below it) that declares
// `static constexpr bool FOUND_BY_TYPE = true` is looked up by type from a
// list of its own: for the few there are among thousands of objects.
template <class T>
concept FoundByType = requires {
    requires T::FOUND_BY_TYPE;
};

// A scene object: a name, a tag, an active flag, a transform and components.
// Objects are owned by their scene; hold them as Ref<GameObject> across frames.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }
    bool destroyPending() const { return destroyPending_; }

    Ref<GameObject> ref() { return Ref<GameObject>(this, alive_); }
    const std::shared_ptr<LifeToken>& lifeToken() const { return alive_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        uint8_t kinds = 0;
        if constexpr (std::is_base_of_v<Collider, T>) kinds |= ColliderKind;
        if constexpr (std::is_base_of_v<Rigidbody, T>) kinds |= BodyKind;
        if constexpr (std::is_base_of_v<MeshRenderer, T>) kinds |= RendererKind;
        if constexpr (std::is_base_of_v<Camera, T>) kinds |= CameraKind;
        if constexpr (FoundByType<T>) kinds |= FoundKind;
        Attach(std::move(component), HooksOf<T>(), kinds);
        return result;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first over this object and its children (active ones only unless asked).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : transform_.children())
            if (auto* t = child->gameObject().template GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().template GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls OnMessage(name) on every component; returns how many handled it.
    int SendMessage(std::string_view name);

    // Component kinds the scene keeps lists of.
    enum Kind : uint8_t {
        ColliderKind = 1,
        BodyKind = 2,
        RendererKind = 4,
        CameraKind = 8,
        FoundKind = 16
    };

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component, uint8_t hooks, uint8_t kinds);
    void PropagateActive(bool wasActive);

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool destroyPending_ = false;
    uint64_t serial_ = 0;  // creation order within the scene
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<LifeToken> alive_ = std::make_shared<LifeToken>();
};
