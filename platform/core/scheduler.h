#pragma once
// Runs the timed sequences and the delayed calls of all components, in the order
// they were started. The engine calls each pass at its point of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace eng {

class Component;
struct Time;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    SequenceId start(Component& owner, Sequence seq);
    void stop(SequenceId id);
    void stop_all(const Component& owner);
    bool running(SequenceId id) const;
    std::size_t count() const;

    // Stamps a wait with the current time, frame, step and pass tick.
    void stamp(WaitState& w) const;

    // Passes of the frame. Each resumes the sequences that were waiting before
    // the pass began and are now due.
    void resume_frame_waits();     // seconds, real seconds, next frame, other sequence
    void resume_end_of_frame();
    void resume_physics_step();

    // Delayed calls by name and delayed destroys.
    void invoke(Component& owner, std::string method, float delay, float rate);
    void cancel_invoke(const Component& owner, std::string_view method);  // "" cancels all
    bool is_invoking(const Component& owner, std::string_view method) const;
    void run_due_invokes();
    void destroy_later(HandleTable::Id object, float delay);
    void run_due_destroys();

    // Everything owned by a component that is going away.
    void forget(const Component& owner);
    void clear();

private:
    struct Running {
        SequenceId id = 0;
        HandleTable::Id owner{};
        Sequence::Handle handle{};
        bool resuming = false;   // inside resume(): destroy it once it suspends
        bool stop_requested = false;
        bool done = false;
    };
    struct Invoke {
        HandleTable::Id owner{};
        std::string method;
        double due = 0;
        float rate = -1;  // < 0: once
        bool cancelled = false;
    };
    struct LaterDestroy {
        HandleTable::Id object{};
        double due = 0;
    };

    template <class Due> void pass(Due due);
    void resume(Running& r);
    void finish(Running& r);
    void compact();

    const Time& time_;
    std::vector<std::unique_ptr<Running>> running_;  // stable while sequences start others
    // The running ones of each owner, by the owner's handle slot, in start order:
    // stopping a component's sequences looks at its own only, so tearing down a
    // scene is linear in its sequences. An entry leaves when its sequence is done.
    std::vector<std::vector<Running*>> by_owner_;
    std::vector<Invoke> invokes_;
    std::vector<LaterDestroy> destroys_;
    SequenceId next_id_ = 1;
    std::uint64_t tick_ = 1;
    int depth_ = 0;  // passes and starts in progress; compaction waits for 0
};

}  // namespace eng
