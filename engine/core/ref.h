// Intrusive reference counting for everything the scene graph holds: nodes, actions, listeners.
// `T::create(...)` returns an object with one reference owned by the autorelease pool; whoever
// keeps it (a parent, the action manager, the dispatcher) retains it, and the director drains the
// pool at the end of every frame, freeing what nobody kept. Single-threaded, like the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace lv {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Hands one reference to the autorelease pool (released when the pool drains).
    Ref* autorelease();
    uint32_t getReferenceCount() const { return refs_; }

  protected:
    Ref() = default;

  private:
    uint32_t refs_ = 1;
};

// The pool of references to drop at the end of the frame.
class AutoreleasePool {
  public:
    static AutoreleasePool& instance();
    void add(Ref* object) { objects_.push_back(object); }
    // Releases every pooled reference, including ones added while draining.
    void drain();
    size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
};

// An owning handle: the director's scenes, a node's texture or the sprite a progress timer
// reveals, a callback keeping its node alive, tests. Works for any type with retain/release.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT: implicit on purpose, like a raw pointer
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~RefPtr() {
        if (p_) p_->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr&) const = default;
    void reset() { *this = RefPtr(); }

  private:
    T* p_ = nullptr;
};

// Builds T, runs its init(args...), and returns it autoreleased; nullptr when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace lv

// `static T* create()` for a class with a default constructor and `bool init()`.
#define LV_CREATE_FUNC(T)                     \
    static T* create() {                      \
        return ::lv::createAutoreleased<T>(); \
    }
