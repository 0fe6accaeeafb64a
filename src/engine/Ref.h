// Intrusive reference counting for everything the scene graph owns.
// Whoever holds a RefPtr keeps the object alive; the last one frees it.
#pragma once

#include <cstdint>
#include <utility>

namespace engine {

// The count starts at zero, so a new object belongs to nobody until a first RefPtr takes it. The
// counter is a plain integer, so references to one object must not be taken or dropped on several
// threads at once.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    // Needs an earlier retain() to match, and an object made with new.
    void release() {
        if (--refCount_ == 0) delete this;
    }
    uint32_t getReferenceCount() const { return refCount_; }

private:
    uint32_t refCount_ = 0;
};

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
    ~RefPtr() { if (p_) p_->release(); }

    // Taking o by value adds the new reference before the old one is dropped with o, so
    // self-assignment cannot free the object.
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// Dynamic cast that keeps the reference.
template <class T, class U>
RefPtr<T> refCast(const RefPtr<U>& p) {
    // A failed cast gives an empty RefPtr.
    return RefPtr<T>(dynamic_cast<T*>(p.get()));
}

}  // namespace engine
