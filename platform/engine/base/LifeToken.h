#pragma once
// One way to ask later whether an object still lives. The object holds a LifeToken made with
// `this`; work that may arrive after it is gone (a reply, a download report, a timer step)
// holds a Watch and asks get(), which answers null once the token has ended (end(), or the
// token's destructor). Ending and asking are atomic; work on a thread other than the owner's
// must also hold the owner's own lock while it uses the object.
#include <atomic>
#include <memory>

namespace engine {

template <typename T>
class LifeToken {
    struct State {
        explicit State(T* o) : owner(o) {}
        std::atomic<bool> alive{true};
        T* const owner;
    };

public:
    class Watch {
    public:
        Watch() = default;
        // The owner while it lives, else null.
        T* get() const { return _state && _state->alive ? _state->owner : nullptr; }
        bool alive() const { return get() != nullptr; }

    private:
        friend class LifeToken;
        explicit Watch(std::shared_ptr<State> state) : _state(std::move(state)) {}
        std::shared_ptr<State> _state;
    };

    explicit LifeToken(T* owner) : _state(std::make_shared<State>(owner)) {}
    ~LifeToken() { end(); }
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;

    // From now on every watch answers null (the owner may end it before its destructor runs).
    void end() { _state->alive = false; }
    Watch watch() const { return Watch(_state); }

private:
    std::shared_ptr<State> _state;
};

} // namespace engine
