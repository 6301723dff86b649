#pragma once
// The program's one singleton idiom: made on first getInstance, gone after purgeInstance,
// and hasInstance to ask without making one (every teardown path asks this way, so a purge
// never brings back what it tears down).
//
//   class NetworkManager : public engine::Ref, public Singleton<NetworkManager> {
//       friend Singleton<NetworkManager>;
//       NetworkManager();
//   };
#include <new>
#include <type_traits>
#include <utility>

#include "base/Ref.h"

namespace zuvo {

template <typename T>
class Singleton {
    // A class may finish its set-up in `void onInstanceCreated()`, run once the pointer is set,
    // so that the set-up can itself reach the instance (the local strings load this way).
    template <typename U, typename = void>
    struct HasOnCreated : std::false_type {};
    template <typename U>
    struct HasOnCreated<U, std::void_t<decltype(std::declval<U&>().onInstanceCreated())>> : std::true_type {};

public:
    static T* getInstance() {
        if (!s_instance) {
            s_instance = new (std::nothrow) T();
            if constexpr (HasOnCreated<T>::value)
                if (s_instance) s_instance->onInstanceCreated();
        }
        return s_instance;
    }

    static bool hasInstance() { return s_instance != nullptr; }

    // One rule for both kinds: the pointer is cleared first, so the destructor and whatever it
    // calls see the singleton as gone; then a reference-counted object gives up the reference
    // it was made with and a plain one is deleted.
    static void purgeInstance() {
        T* instance = s_instance;
        s_instance = nullptr;
        if (!instance) return;
        if constexpr (std::is_base_of_v<engine::Ref, T>)
            instance->release();
        else
            delete instance;
    }

    // Whether this object is the live singleton (a late reply aimed at a purged one is dropped).
    static bool isInstance(const T* object) { return object && object == s_instance; }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline T* s_instance = nullptr;
};

} // namespace zuvo
