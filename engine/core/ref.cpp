// Reference counting and the frame's autorelease pool. The counts are checked in every build (a
// compare a call): a count broken by a release too many, or an object deleted outright while
// others still hold it, stops the program at the fault instead of letting freed memory be used.
#include "engine/core/ref.h"

#include <cstdio>
#include <cstdlib>

namespace lv {

namespace {
[[noreturn]] void countBroken(const char* what, const Ref* object) {
    std::fprintf(stderr, "ref: %p %s\n", static_cast<const void*>(object), what);
    std::abort();
}
}  // namespace

Ref::~Ref() {
    // The last release deletes at 0; an owner that deletes outright (a unique_ptr, a member)
    // finds the one reference the object was born with. More are holders left with nothing.
    if (refs_ > 1) countBroken("deleted while others still hold it", this);
}

void Ref::retain() {
    ++refs_;
}

void Ref::release() {
    if (refs_ == 0) countBroken("released more often than retained", this);
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    // Never destroyed: objects still alive at exit may release into it from their destructors.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::drain() {
    // Releasing can free objects whose destructors create and pool new ones; loop until empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
    }
}

}  // namespace lv
