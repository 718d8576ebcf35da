#pragma once
#include <memory>
#include <string_view>

#include "platform/Ref.h"
#include "platform/Routine.h"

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
    // A message sent by name to the object; false if this component has none.
    virtual bool OnMessage(std::string_view) { return false; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* object_ = nullptr;
    std::shared_ptr<LifeToken> alive_ = std::make_shared<LifeToken>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
};
