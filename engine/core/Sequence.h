#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class SequenceRunner;

// A timed sequence: a coroutine of a behaviour that waits in game time.
//   Sequence Blink() { light.SetEnabled(true); co_await WaitSeconds{0.2f}; light.SetEnabled(false); }
//   StartSequence(Blink());
// Nothing runs until a behaviour starts it; the first step then runs inside StartSequence.
// Every wait lasts at least until the next frame. A sequence ends by itself, by StopSequence,
// or when its behaviour's object becomes inactive or is destroyed; a stopped sequence is
// never resumed, and its frame is freed at the end of the frame.
class Sequence {
public:
    struct promise_type {
        double wakeTime = 0.0;          // game time to resume at, when waiting for time
        std::int64_t suspendFrame = 0;  // frame in which it last suspended
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    // Hands the coroutine over to the runner.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started sequence; 0 is none. Stopping a finished or unknown one does nothing.
using SequenceHandle = std::uint64_t;

// co_await WaitSeconds(t): resume once t seconds of game time have passed (next frame at the earliest).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
