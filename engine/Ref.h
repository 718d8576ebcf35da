#pragma once
#include <memory>

// A non-owning reference to a scene object or component that reads as null
// once its target has been removed, so that holders never dangle.
struct LifeToken {};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr, const std::shared_ptr<LifeToken>& token) : ptr_(ptr), token_(token) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};
