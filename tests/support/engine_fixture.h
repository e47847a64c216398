#pragma once
// Shared test fixture for engine semantics, game tests and benchmarks: a fresh
// engine, a helper that steps frames of a fixed length, a trace that hooks,
// systems and sequences append "name:event" lines to, a component that records
// its lifecycle hooks there (and can act at any of them), and a system that
// records the engine's phases of a frame.
//
// No GoogleTest here (benchmarks use it too: link `test_support`);
// engine_test.h adds the gtest fixtures on top.
//
//   struct MyTest : ::testing::Test, rumble::test::EngineFixture {};
//   TEST_F(MyTest, X) {
//       auto* a = make("A");                 // object "A" with Recorder "A"
//       a->on(Hook::Update, [&](Recorder& r) { ... });
//       frames(3);                           // three frames of kFrame
//       EXPECT_EQ(trace.joined(), "A:awake A:on_enable A:start ...");
//   }
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "platform/core/system.h"

namespace rumble::test {

// One frame of exactly one physics step.
inline constexpr float kFrame = eng::Time::kFixedStep;

// An ordered record of what happened, one line per event.
class Trace {
public:
    void add(std::string line) { lines_.push_back(std::move(line)); }
    void clear() { lines_.clear(); }
    const std::vector<std::string>& lines() const { return lines_; }
    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }

    // The lines joined by single spaces: easy to compare and to read in a failure.
    std::string joined() const { return join(lines_); }
    // Only the lines that start with one of the prefixes, joined.
    std::string only(std::initializer_list<std::string_view> prefixes) const {
        std::vector<std::string> out;
        for (auto& l : lines_)
            for (auto p : prefixes)
                if (std::string_view(l).substr(0, p.size()) == p) {
                    out.push_back(l);
                    break;
                }
        return join(out);
    }
    int count(std::string_view line) const {
        int n = 0;
        for (auto& l : lines_) n += l == line;
        return n;
    }
    bool has(std::string_view line) const { return index_of(line) >= 0; }
    // Position of the first such line, -1 when absent.
    std::ptrdiff_t index_of(std::string_view line, std::size_t from = 0) const {
        for (std::size_t i = from; i < lines_.size(); ++i)
            if (lines_[i] == line) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }

    static std::string join(const std::vector<std::string>& parts) {
        std::string s;
        for (auto& p : parts) {
            if (!s.empty()) s += ' ';
            s += p;
        }
        return s;
    }

private:
    std::vector<std::string> lines_;
};

enum class Hook : unsigned {
    Awake,
    OnEnable,
    OnDisable,
    Start,
    FixedUpdate,
    Update,
    LateUpdate,
    OnDestroy,
    Count
};

inline const char* hook_name(Hook h) {
    switch (h) {
        case Hook::Awake: return "awake";
        case Hook::OnEnable: return "on_enable";
        case Hook::OnDisable: return "on_disable";
        case Hook::Start: return "start";
        case Hook::FixedUpdate: return "fixed_update";
        case Hook::Update: return "update";
        case Hook::LateUpdate: return "late_update";
        case Hook::OnDestroy: return "on_destroy";
        case Hook::Count: break;
    }
    return "?";
}

// A component that appends "name:hook" to a trace at every lifecycle hook, counts
// them, and runs an optional action right after recording one. Default
// constructible so content and the registry can make one (it then records to no
// trace until given one).
class Recorder : public eng::Component {
public:
    using Action = std::function<void(Recorder&)>;

    Recorder() = default;
    Recorder(std::string name, Trace& trace) : name(std::move(name)), trace(&trace) {}

    std::string name;
    Trace* trace = nullptr;

    // Records only these hooks (all by default); counting and actions go on.
    void record_only(std::initializer_list<Hook> hooks) {
        recorded_ = 0;
        for (Hook h : hooks) recorded_ |= bit(h);
    }
    void record_all() { recorded_ = ~0u; }
    // Runs `action` after each call of hook `h` is recorded (replaces any earlier one).
    Recorder& on(Hook h, Action action) {
        actions_[index(h)] = std::move(action);
        return *this;
    }
    // Runs `action` once, at the next call of hook `h`.
    Recorder& once(Hook h, Action action) {
        auto shared = std::make_shared<Action>(std::move(action));
        return on(h, [shared, h](Recorder& r) {
            Action a = std::move(*shared);
            r.on(h, nullptr);
            if (a) a(r);
        });
    }
    int count(Hook h) const { return counts_[index(h)]; }
    // Appends "name:what" to the trace (for sequences and actions of this component).
    void note(std::string_view what) {
        if (trace) trace->add(name + ":" + std::string(what));
    }

protected:
    void awake() override { hit(Hook::Awake); }
    void on_enable() override { hit(Hook::OnEnable); }
    void on_disable() override { hit(Hook::OnDisable); }
    void start() override { hit(Hook::Start); }
    void fixed_update() override { hit(Hook::FixedUpdate); }
    void update() override { hit(Hook::Update); }
    void late_update() override { hit(Hook::LateUpdate); }
    void on_destroy() override { hit(Hook::OnDestroy); }

private:
    static constexpr std::size_t index(Hook h) { return static_cast<std::size_t>(h); }
    static constexpr unsigned bit(Hook h) { return 1u << static_cast<unsigned>(h); }

    void hit(Hook h) {
        ++counts_[index(h)];
        if (recorded_ & bit(h)) note(hook_name(h));
        // A copy: the action may replace itself (once) or others.
        if (Action a = actions_[index(h)]) a(*this);
    }

    unsigned recorded_ = ~0u;
    std::array<int, static_cast<std::size_t>(Hook::Count)> counts_{};
    std::array<Action, static_cast<std::size_t>(Hook::Count)> actions_{};
};

// Records the engine's own phases of a frame as "engine:<phase>".
class PhaseRecorder : public eng::System {
public:
    explicit PhaseRecorder(Trace& trace) : trace_(&trace) {}
    void read_input() override { trace_->add("engine:read_input"); }
    void physics_step(float) override { trace_->add("engine:physics_step"); }
    void deliver_notices() override { trace_->add("engine:deliver_notices"); }
    void animate(float) override { trace_->add("engine:animate"); }
    void draw() override { trace_->add("engine:draw"); }
    void frame_end() override { trace_->add("engine:frame_end"); }

private:
    Trace* trace_;
};

// A sequence that awaits `wait`, then runs `then`. The wait and the action live
// in the coroutine frame. (Defined in engine_fixture.cpp: clang 14 under ASan
// cannot emit a coroutine that is an inline function.)
eng::Sequence after(eng::Wait wait, std::function<void()> then);

// A fresh engine per fixture, with the trace and helpers the tests share.
struct EngineFixture {
    explicit EngineFixture(std::uint64_t seed = 1) : engine(eng::EngineConfig{seed}) {}

    // The trace outlives the engine: tearing the engine down runs the disable and
    // destroyed hooks of every object left, and they still write here. (So an
    // action on those hooks must not capture locals of a test body.)
    Trace trace;
    eng::Engine engine;

    // Steps `n` frames of `dt` seconds of real time each.
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    std::uint64_t frame() const { return engine.time().frame_count; }

    eng::Object* object(std::string name, eng::Object* parent = nullptr) {
        return engine.create_object(std::move(name), parent);
    }
    // An object `name` with a Recorder of the same name on it.
    Recorder* make(const std::string& name, eng::Object* parent = nullptr) {
        return record(object(name, parent), name);
    }
    // An object made inactive before its components are added, so none of its
    // hooks have run yet.
    Recorder* make_inactive(const std::string& name, eng::Object* parent = nullptr) {
        eng::Object* o = object(name, parent);
        o->set_active(false);
        return record(o, name);
    }
    Recorder* record(eng::Object* o, const std::string& name) { return o->add_component<Recorder>(name, trace); }

    // Adds a system that records the phases of every frame to the trace.
    PhaseRecorder& record_phases() { return engine.add_system<PhaseRecorder>(trace); }

    std::vector<std::string> errors() const { return eng::log().texts(eng::LogChannel::Error); }
};

}  // namespace rumble::test
