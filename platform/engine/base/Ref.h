#pragma once
// Reference counting and the per-frame autorelease pool.
#include <cstddef>
#include <vector>

namespace engine {

class Ref {
public:
    virtual ~Ref();
    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the current pool, which releases it at the end of the frame.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;
    Ref(const Ref&) : _referenceCount(1) {}
    Ref& operator=(const Ref&) { return *this; }

private:
    unsigned int _referenceCount = 1;
};

// Drained by the director at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* object);
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }
    // Releases every object added so far; objects added while clearing wait for the next clear.
    void clear();

private:
    std::vector<Ref*> _objects;
    bool _clearing = false;
};

// Safe release helpers for members.
template <typename T> inline void safeRelease(T*& p) { if (p) { p->release(); p = nullptr; } }
template <typename T> inline void safeRetain(T* p) { if (p) p->retain(); }

// The usual factory: `static T* create()` returning an autoreleased object, or null when init fails.
#define ENGINE_CREATE_FUNC(Type)                       \
    static Type* create() {                            \
        Type* p = new (std::nothrow) Type();           \
        if (p && p->init()) { p->autorelease(); return p; } \
        delete p;                                      \
        return nullptr;                                \
    }

} // namespace engine
