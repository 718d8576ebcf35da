#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/GameObject.h"

class Engine;

// A template builds a fresh object tree under the root it is given.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

// The loaded scene: owns every object. There is one Scene per engine; loading
// another scene clears it (keeping objects marked to survive) and rebuilds it.
class Scene {
public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject& Instantiate(const Template& tpl, const glm::vec3& position,
                            const glm::quat& rotation, GameObject* parent = nullptr);
    // Takes effect at the end of the frame, with the object's children.
    void Destroy(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);

    // Look-ups consider active objects only, in creation order.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const {
        for (auto& o : objects_)
            if (o->activeInHierarchy())
                if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o->activeInHierarchy())
                for (auto* c : o->GetComponents<T>()) out.push_back(c);
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t CountWithTag(std::string_view tag) const;

    // Objects and components made inside `build` are woken together when it
    // returns, so that their Awake can find each other.
    void Build(const std::function<void()>& build);

    // Engine side.
    void Reset(std::string name);  // clears all but survivors
    void StartPending();
    void FlushDestroyed();
    template <class F>
    void ForEachActive(F&& f) {
        // Index loop: callbacks may create objects.
        for (size_t i = 0; i < objects_.size(); ++i) {
            GameObject* o = objects_[i].get();
            if (o->destroyPending() || !o->activeInHierarchy()) continue;
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component* c = o->components_[k].get();
                // Objects made during this pass start next frame, before their first call.
                if (c->enabled_ && c->awoken_ && c->started_) f(*c);
            }
        }
    }

private:
    friend class GameObject;
    friend class Component;
    void Wake(Component& c);
    void OnActiveChanged(GameObject& o, bool nowActive);

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> batch_;  // created inside Build, not yet woken
    int batchDepth_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<GameObject*> survivors_;
};
