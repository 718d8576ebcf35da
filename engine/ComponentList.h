#pragma once
#include <cstdint>
#include <vector>

class Component;

// Components of one kind (those with an Update, the colliders, ...) in scene
// order: by object creation, then by attach order within the object, the
// order a walk over every object would meet them. Additions wait in a side
// list until the next Sync, so a pass over the list never sees it shift.
class ComponentList {
public:
    void Add(Component* c) { added_.push_back(c); }
    // Merges the additions and drops the components `drop` picks.
    template <class Drop>
    void Sync(Drop&& drop) {
        if (!added_.empty()) Merge();
        if (dropPending_) {
            std::erase_if(items_, drop);
            dropPending_ = false;
        }
    }
    void Sync() {
        if (!added_.empty()) Merge();
    }
    // The next Sync with a predicate runs it over the list.
    void MarkDrops() { dropPending_ = true; }
    // Removes at once (the components are about to be freed).
    template <class Pred>
    void EraseIf(Pred&& pred) {
        std::erase_if(items_, pred);
        std::erase_if(added_, pred);
    }
    void Clear() {
        items_.clear();
        added_.clear();
    }
    const std::vector<Component*>& items() const { return items_; }

private:
    void Merge();
    std::vector<Component*> items_, added_;
    bool dropPending_ = false;
};
