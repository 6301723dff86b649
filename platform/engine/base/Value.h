/*
 * Wraps a plain value in a reference-counted object, so it can be passed where a Ref is expected.
 */
#pragma once
// Boxed values used as event payloads and user objects.
#include <string>
#include <new>
#include "base/Ref.h"

namespace engine {

template <typename T>
class Boxed : public Ref {
public:
    // The private constructor makes this the way to get a box. The result is autoreleased, so
    // retain it to keep it; null when allocation fails.
    static Boxed* create(const T& v) {
        auto* p = new (std::nothrow) Boxed(v);
        if (p) p->autorelease();
        return p;
    }
    const T& getValue() const { return _value; }
    void setValue(const T& v) { _value = v; }

private:
    explicit Boxed(const T& v) : _value(v) {}
    T _value;
};

using Integer = Boxed<int>;
using Float = Boxed<float>;
using Double = Boxed<double>;
using Bool = Boxed<bool>;
using String = Boxed<std::string>;

} // namespace engine
