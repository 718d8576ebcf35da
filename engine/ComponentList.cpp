#include "engine/ComponentList.h"

#include <algorithm>

#include "engine/Component.h"

void ComponentList::Merge() {
    auto before = [](const Component* a, const Component* b) { return a->order() < b->order(); };
    std::sort(added_.begin(), added_.end(), before);
    size_t old = items_.size();
    items_.insert(items_.end(), added_.begin(), added_.end());
    added_.clear();
    // Usually all of them belong after the others: new objects come last.
    if (old > 0 && before(items_[old], items_[old - 1]))
        std::inplace_merge(items_.begin(), items_.begin() + std::ptrdiff_t(old), items_.end(),
                           before);
}
