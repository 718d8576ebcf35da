#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/ComponentList.h"
#include "engine/GameObject.h"
#include "engine/RendererBoxes.h"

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

    // Positions are floats relative to this chunk-aligned block, so that a
    // million blocks out they stay as fine as near zero. A block's cell is the
    // origin plus the cell of its local position: whole numbers throughout.
    const glm::ivec3& origin() const { return origin_; }
    // Exact: a double holds the origin and every float part of a position.
    glm::dvec3 WorldPosition(const glm::vec3& local) const {
        return glm::dvec3(origin_) + glm::dvec3(local);
    }
    glm::vec3 LocalPosition(const glm::dvec3& world) const {
        return glm::vec3(world - glm::dvec3(origin_));
    }
    // A world block's centre in the scene: a whole number, exact.
    glm::vec3 LocalCell(int x, int y, int z) const {
        return glm::vec3(glm::ivec3(x, y, z) - origin_);
    }
    // Moves the origin to `to`: every root object, and every place a
    // component keeps (Component::OnOriginMoved), shifts by the difference in
    // one step, so nothing moves in the world.
    void MoveOrigin(const glm::ivec3& to);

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
    // A class declaring FOUND_BY_TYPE is kept in a list of its own, so that
    // finding the few of them skips the thousands of chunk objects.
    template <class T>
    T* FindObjectOfType() const {
        if constexpr (FoundByType<T>) {
            for (Component* c : Synced(found_))
                if (c->object_->activeInHierarchy())
                    if (auto* t = dynamic_cast<T*>(c)) return t;
            return nullptr;
        }
        for (auto& o : objects_)
            if (o->activeInHierarchy())
                if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        if constexpr (FoundByType<T>) {
            for (Component* c : Synced(found_))
                if (c->object_->activeInHierarchy())
                    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
            return out;
        }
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
    // Calls `f` on every enabled, started component of an active object that
    // has `hook`, in scene order. Components added meanwhile wait for the next pass.
    template <class F>
    void ForEachWithHook(Component::Hook hook, F&& f) {
        ComponentList& list = hook == Component::UpdateHook        ? updates_
                              : hook == Component::FixedUpdateHook ? fixedUpdates_
                                                                   : guis_;
        list.Sync([](Component* c) {
            if (!c->updateAsleep_) return false;
            c->inUpdateList_ = false;
            return true;
        });
        const std::vector<Component*>& items = list.items();
        for (size_t i = 0; i < items.size(); ++i) {
            Component* c = items[i];
            if (!c->enabled_ || !c->started_ || c->updateAsleep_) continue;
            GameObject* o = c->object_;
            if (o->destroyPending_ || !o->activeInHierarchy()) continue;
            f(*c);
        }
    }
    // FindObjectOfType over the components that have `hook` only: a per-frame
    // look-up of a component with such a hook skips the thousands without one.
    template <class T>
    T* FindWithHook(Component::Hook hook) const {
        ComponentList& list = hook == Component::UpdateHook        ? updates_
                              : hook == Component::FixedUpdateHook ? fixedUpdates_
                                                                   : guis_;
        list.Sync();
        for (Component* c : list.items())
            if (c->object_->activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // Every collider, body and mesh renderer, in scene order, active or not.
    const std::vector<Component*>& Colliders() const { return Synced(colliders_); }
    const std::vector<Component*>& Bodies() const { return Synced(bodies_); }
    const std::vector<Component*>& Renderers() const { return Synced(renderers_); }
    const std::vector<Component*>& Cameras() const { return Synced(cameras_); }
    // The mesh renderers with their world boxes, brought up to date.
    const RendererBoxes& SyncedRendererBoxes() const {
        boxes_.Sync(Synced(renderers_), renderersVersion_);
        return boxes_;
    }
    // For MeshRenderer: the list without bringing it up to date.
    RendererBoxes& rendererBoxes() { return boxes_; }
    // Renderers whose mesh changed since the last call (MeshRenderer::MeshChanged),
    // for the backend to upload; the ones removed meanwhile read as null.
    void QueueUpload(MeshRenderer& renderer);
    std::vector<Ref<MeshRenderer>> TakeUploads();

private:
    friend class GameObject;
    friend class Component;
    void Wake(Component& c);
    void OnActiveChanged(GameObject& o, bool nowActive);
    void Register(Component& c);
    void OnUpdateAsleep(Component& c);
    static const std::vector<Component*>& Synced(ComponentList& list) {
        list.Sync();
        return list.items();
    }

    Engine& engine_;
    std::string name_;
    glm::ivec3 origin_{0};
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> batch_;  // created inside Build, not yet woken
    int batchDepth_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<GameObject*> survivors_;
    uint64_t nextSerial_ = 0;
    // Sleeping components leave `updates_` at its next pass. Reads merge
    // pending additions, hence mutable.
    mutable ComponentList updates_, fixedUpdates_, guis_, colliders_, bodies_, renderers_, cameras_,
        found_;
    uint64_t renderersVersion_ = 0;  // bumped when renderers come or go
    mutable RendererBoxes boxes_;
    std::vector<Ref<MeshRenderer>> uploads_;
};
