#pragma once
// Timed sequences: C++20 coroutines that a component starts and the engine
// resumes between frames.
//
//   eng::Sequence Splash::Wait() {
//       co_await eng::seconds(waitTime);
//       _loading->LoadScene(1);
//   }
//   ... start_sequence(Wait());
//
// The coroutine is lazy (its first suspension is before the body) and the
// starting call resumes it at once, which gives "runs up to its first wait inside
// the call that starts it" without an eager coroutine. Write each await as a
// statement of its own; do not put co_await inside ternaries or other
// expressions (GCC 12 miscompiles some of those).
#include "platform/web/compat.h"  // <coroutine>, where the library has it
#include <cstdint>
#include <utility>

namespace eng {

enum class WaitKind : std::uint8_t {
    None,         // not started yet, or finished
    Seconds,      // scaled game time
    RealSeconds,  // unscaled time; goes on at time scale 0
    NextFrame,
    EndOfFrame,
    PhysicsStep,
    Sequence,     // until another sequence has finished
};

using SequenceId = std::uint64_t;  // 0 is "no sequence"

struct WaitState {
    WaitKind kind = WaitKind::None;
    double begin = 0;           // game or real time when the wait began
    double length = 0;          // seconds
    std::uint64_t frame = 0;    // frame number when the wait began
    std::uint64_t step = 0;     // physics step count when the wait began
    std::uint64_t tick = 0;     // scheduler tick when the wait began
    SequenceId other = 0;       // for WaitKind::Sequence
};

class Sequence {
public:
    struct promise_type {
        WaitState wait;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }

    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    Handle h_{};
};

// What a sequence awaits. Each records its wait in the promise and suspends;
// the engine's scheduler decides when it is due.
struct Wait {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

Wait seconds(float t);
Wait real_seconds(float t);
Wait next_frame();
Wait end_of_frame();
Wait physics_step();
Wait wait_for(SequenceId other);

}  // namespace eng
