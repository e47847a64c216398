/*
 * Runs coroutine sequences, delayed or repeating method calls and delayed destruction against the
 * engine's clock. start() runs a sequence to its first wait at once; await_suspend stores and
 * stamps each wait, and the three resume passes later continue those that are due. Finished
 * sequences and cancelled calls are first only marked, because a resumed body may start or stop
 * others while the lists are being walked; compact() removes them once depth_ is back to 0.
 */
#include "platform/core/scheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace eng {

namespace {
// Frame times are sums of floats; a wait of exactly t must not slip a frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// Rethrows to learn the exception's type. Nothing escapes from here, so a failing sequence ends
// alone and does not unwind into the code that resumed it.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log_error(std::string("A timed sequence stopped on an exception: ") + e.what());
    } catch (...) {
        log_error("A timed sequence stopped on an unknown exception");
    }
}

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = state;
    if (Engine::has_current()) Engine::current().scheduler().stamp(h.promise().wait);
}

Wait seconds(float t) { return {{WaitKind::Seconds, 0, t}}; }
Wait real_seconds(float t) { return {{WaitKind::RealSeconds, 0, t}}; }
Wait next_frame() { return {{WaitKind::NextFrame}}; }
Wait end_of_frame() { return {{WaitKind::EndOfFrame}}; }
Wait physics_step() { return {{WaitKind::PhysicsStep}}; }
Wait wait_for(SequenceId other) {
    WaitState w;
    w.kind = WaitKind::Sequence;
    w.other = other;
    return {w};
}

Scheduler::~Scheduler() { clear(); }

void Scheduler::stamp(WaitState& w) const {
    // Real-time waits are measured on the unscaled clock, so the start must come from the same
    // clock that resume_frame_waits compares with.
    w.begin = w.kind == WaitKind::RealSeconds ? time_.real_time_since_startup : time_.time;
    w.frame = time_.frame_count;
    w.step = time_.physics_steps;
    w.tick = tick_;
}

SequenceId Scheduler::start(Component& owner, Sequence seq) {
    Sequence::Handle h = seq.release();
    if (!h) return 0;
    owner.scheduled_ = true;
    auto r = std::make_unique<Running>();
    r->id = next_id_++;
    r->owner = owner.handle_id();
    r->handle = h;
    Running* raw = r.get();
    running_.push_back(std::move(r));
    if (by_owner_.size() <= raw->owner.index) by_owner_.resize(raw->owner.index + 1);
    by_owner_[raw->owner.index].push_back(raw);
    // Holding depth_ up keeps nested calls from compacting the list and freeing raw while its body
    // runs.
    ++depth_;
    resume(*raw);
    --depth_;
    // Copied first: a sequence that ended without waiting is already done, and compact() frees its
    // entry. The caller still gets its id.
    SequenceId id = raw->id;
    if (depth_ == 0) compact();
    return id;
}

void Scheduler::resume(Running& r) {
    if (r.done) return;
    r.resuming = true;
    r.handle.resume();
    r.resuming = false;
    // A stop the body asked for itself is carried out here, now that resuming is false and the
    // frame may be destroyed.
    if (r.handle.done() || r.stop_requested) finish(r);
}

void Scheduler::finish(Running& r) {
    if (r.done) return;
    r.done = true;
    if (r.resuming) {
        // Stopped from inside its own body: the frame is still running; it is
        // destroyed in resume() once the body suspends.
        r.stop_requested = true;
        r.done = false;
        return;
    }
    // Taken out of the owner's list before the frame goes, since destroying its locals may call
    // stop_all for the same owner.
    if (r.owner.index < by_owner_.size()) std::erase(by_owner_[r.owner.index], &r);
    auto h = std::exchange(r.handle, {});
    if (h) h.destroy();
}

void Scheduler::stop(SequenceId id) {
    for (auto& r : running_)
        if (r->id == id && !r->done) finish(*r);
}

void Scheduler::stop_all(const Component& owner) {
    if (!owner.scheduled_) return;  // never started one: nothing to look for
    auto id = owner.handle_id();
    if (id.index >= by_owner_.size() || by_owner_[id.index].empty()) return;
    // A copy: finishing one takes it out of the list (and a sequence's frame
    // going away may stop others of the same owner).
    auto mine = by_owner_[id.index];
    for (Running* r : mine)
        if (r->owner == id && !r->done) finish(*r);
}

bool Scheduler::running(SequenceId id) const {
    return std::any_of(running_.begin(), running_.end(), [&](auto& r) { return r->id == id && !r->done; });
}

std::size_t Scheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(running_.begin(), running_.end(), [](auto& r) { return !r->done; }));
}

template <class Due>
void Scheduler::pass(Due due) {
    // A wait stamped during this pass carries its tick or a later one and is left for a later
    // pass: pass 8 skips waits stamped 8, pass 9 takes them.
    std::uint64_t pass_tick = ++tick_;
    ++depth_;
    // Sequences started during the pass are past the snapshot size; they already
    // ran to their first wait.
    for (std::size_t i = 0, n = running_.size(); i < n; ++i) {
        Running& r = *running_[i];
        if (r.done || r.stop_requested) continue;
        const WaitState& w = r.handle.promise().wait;
        if (w.tick >= pass_tick) continue;
        if (due(w)) resume(r);
    }
    --depth_;
    if (depth_ == 0) compact();
}

void Scheduler::resume_frame_waits() {
    pass([this](const WaitState& w) {
        switch (w.kind) {
            case WaitKind::Seconds:
                // Even a wait of zero length needs a later frame. For 0.5 s begun at 2.0, time
                // 2.4999995 is enough: 0.4999995 plus the slack of 0.000001 reaches 0.5.
                return time_.frame_count > w.frame && time_.time - w.begin + kTimeSlack >= w.length;
            case WaitKind::RealSeconds:
                return time_.frame_count > w.frame &&
                       time_.real_time_since_startup - w.begin + kTimeSlack >= w.length;
            case WaitKind::NextFrame: return time_.frame_count > w.frame;
            // An id that has finished or never existed counts as not running, so the wait ends at
            // the next frame pass.
            case WaitKind::Sequence: return !running(w.other);
            default: return false;
        }
    });
}

void Scheduler::resume_end_of_frame() {
    pass([](const WaitState& w) { return w.kind == WaitKind::EndOfFrame; });
}

void Scheduler::resume_physics_step() {
    pass([this](const WaitState& w) { return w.kind == WaitKind::PhysicsStep && time_.physics_steps > w.step; });
}

void Scheduler::compact() {
    std::erase_if(running_, [](auto& r) { return r->done; });
    std::erase_if(invokes_, [](auto& v) { return v.cancelled; });
}

void Scheduler::invoke(Component& owner, std::string method, float delay, float rate) {
    owner.scheduled_ = true;
    invokes_.push_back({owner.handle_id(), std::move(method), time_.time + std::max(0.0f, delay), rate, false});
}

void Scheduler::cancel_invoke(const Component& owner, std::string_view method) {
    // Marked, not erased, because run_due_invokes may be walking the list by index. An empty
    // method name matches every call of the owner.
    for (auto& v : invokes_)
        if (v.owner == owner.handle_id() && (method.empty() || v.method == method)) v.cancelled = true;
}

bool Scheduler::is_invoking(const Component& owner, std::string_view method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](auto& v) {
        return !v.cancelled && v.owner == owner.handle_id() && (method.empty() || v.method == method);
    });
}

void Scheduler::run_due_invokes() {
    ++depth_;
    for (std::size_t i = 0, n = invokes_.size(); i < n; ++i) {
        if (invokes_[i].cancelled || time_.time + kTimeSlack < invokes_[i].due) continue;
        Component* c = Ref<Component>::from_id(invokes_[i].owner).get();
        if (!c) {  // its component went: see forget()
            invokes_[i].cancelled = true;
            continue;
        }
        // Copied because the call may grow invokes_ and move the stored string.
        std::string method = invokes_[i].method;
        if (invokes_[i].rate >= 0) {
            // Advances from the due time, not from now, and calls once per pass. Due 2.0 with rate
            // 0.5 at time 3.2 becomes 2.5, and later passes catch up. The minimum keeps a zero
            // rate moving forward.
            invokes_[i].due += std::max(invokes_[i].rate, 1e-4f);
        } else {
            // A negative rate means a single call. It is marked before the call, so is_invoking no
            // longer counts it inside the method.
            invokes_[i].cancelled = true;
        }
        call_method(*c, method);  // may add invokes: index access only
    }
    --depth_;
    if (depth_ == 0) compact();
}

void Scheduler::destroy_later(HandleTable::Id object, float delay) {
    destroys_.push_back({object, time_.time + std::max(0.0f, delay)});
}

void Scheduler::run_due_destroys() {
    std::vector<HandleTable::Id> due;
    // Due entries leave the list before any destroy() call, and handles whose object is already
    // gone are passed over.
    std::erase_if(destroys_, [&](const LaterDestroy& d) {
        if (time_.time + kTimeSlack < d.due) return false;
        due.push_back(d.object);
        return true;
    });
    for (auto id : due)
        if (Object* o = Ref<Object>::from_id(id).get()) destroy(o);
}

void Scheduler::forget(const Component& owner) {
    // Its delayed calls stay in the list until due and are dropped then (the
    // owner's handle reads empty by that time): looking for them here would make
    // tearing down a scene quadratic.
    stop_all(owner);
}

void Scheduler::clear() {
    for (auto& r : running_) {
        // With resuming cleared, finish() destroys the frame at once and does not defer, so
        // clear() must not be called from inside a sequence's body.
        r->resuming = false;
        finish(*r);
    }
    running_.clear();
    by_owner_.clear();
    invokes_.clear();
    destroys_.clear();
}

}  // namespace eng
