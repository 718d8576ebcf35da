#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/Ref.h"
#include "engine/Routine.h"

class Collider;
class Engine;
class GameObject;
class Scene;
class Transform;

// Base of every behaviour on a scene object. The engine calls the virtual
// callbacks; see Engine.cpp for the order within a frame.
class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    template <class T>
    Ref<T> ref() {
        return Ref<T>(static_cast<T*>(this), alive_);
    }
    const std::shared_ptr<LifeToken>& lifeToken() const { return alive_; }

    // Lifecycle callbacks.
    virtual void Awake() {}  // once, when created (its object active)
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}  // once, before the first Update
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // The scene's origin moved by `by`: a place kept in scene coordinates
    // (a goal, a last position) takes `by` off, as the transforms did.
    virtual void OnOriginMoved(const glm::vec3& /*by*/) {}
    // A message sent by name to the object; false if this component has none.
    virtual bool OnMessage(std::string_view) { return false; }

    // The per-frame callbacks a component's class overrides; the engine calls
    // each only on the components that have it.
    enum Hook : uint8_t { UpdateHook = 1, FixedUpdateHook = 2, GuiHook = 4 };
    uint8_t hooks() const { return hooks_; }
    // Where the component falls in a walk over the scene: its object's
    // creation, then its place on the object.
    uint64_t order() const { return order_; }
    bool updateAsleep() const { return updateAsleep_; }

protected:
    Component() = default;
    // A component whose Update has nothing to do leaves the Update pass until
    // woken again (thousands of idle chunk renderers cost nothing per frame).
    void SetUpdateAsleep(bool asleep);

private:
    friend class GameObject;
    friend class Scene;
    GameObject* object_ = nullptr;
    std::shared_ptr<LifeToken> alive_ = std::make_shared<LifeToken>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool updateAsleep_ = false;
    bool inUpdateList_ = false;
    bool freed_ = false;  // its object is being deleted
    uint8_t hooks_ = 0;
    uint8_t kinds_ = 0;  // Scene::Kind bits
    uint64_t order_ = 0;
};
