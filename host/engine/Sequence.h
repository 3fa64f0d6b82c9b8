#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// A timed sequence: a coroutine that runs over several frames. Start it with
// Component::StartSequence; it runs at once up to its first wait, then the engine resumes it.
//
//   Sequence Blink() {
//       co_await Wait(0.5f);          // scaled seconds: stops while the time scale is 0
//       co_await WaitReal(1.f);       // real seconds: goes on while paused
//       co_await NextFrame();
//       co_await EndOfFrame();
//       co_await Until([this] { return ready; });
//       co_await Other();             // runs another sequence to its end, then goes on
//   }
class Sequence {
  public:
    enum class WaitKind : uint8_t { None, Scaled, Real, NextFrame, EndOfFrame, Until, Child };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        float seconds = 0.f;
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from per-size free lists, so a sequence started every move costs no heap
        // allocation once the game has warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
        // Frames this thread took from the heap only because the sanitizer build recycles
        // none (it sees each one's lifetime so); what an allocation count can set aside there.
        static std::uint64_t UnrecycledFrames();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a sequence runs it as a child of the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        void await_suspend(Handle parent) noexcept {
            parent.promise().kind = WaitKind::Child;
            parent.promise().child = child;
            child.promise().parent = parent;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() const& noexcept { return {handle_}; }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    Sequence::WaitKind kind;
    float seconds = 0.f;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept {
        h.promise().kind = kind;
        h.promise().seconds = seconds;
        h.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled time (frozen while the time scale is 0).
inline detail::WaitAwaiter Wait(float seconds) {
    return {Sequence::WaitKind::Scaled, seconds, {}};
}
// Waits `seconds` of real time, paused or not.
inline detail::WaitAwaiter WaitReal(float seconds) {
    return {Sequence::WaitKind::Real, seconds, {}};
}
inline detail::WaitAwaiter NextFrame() {
    return {Sequence::WaitKind::NextFrame, 0.f, {}};
}
// Resumes after this frame has been drawn.
inline detail::WaitAwaiter EndOfFrame() {
    return {Sequence::WaitKind::EndOfFrame, 0.f, {}};
}
// Resumes on the first frame on which `condition` holds (checked once per frame).
inline detail::WaitAwaiter Until(std::function<bool()> condition) {
    return {Sequence::WaitKind::Until, 0.f, std::move(condition)};
}

// Identifies one started sequence so it can be stopped.
struct SequenceId {
    uint64_t value = 0;
    bool operator==(const SequenceId&) const = default;
    explicit operator bool() const { return value != 0; }
};

}  // namespace engine
