// Delayed calls by name: a component's registered method called after a delay
// of scaled time, once or repeating; cancelled by name or all at once; unknown
// names reported on the error channel; a sequence started by its name.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "tests/support/engine_test.h"

using namespace eng;
using namespace rumble::test;

namespace {

class Caller : public Recorder {
public:
    using Recorder::Recorder;
    void Ping() { note("Ping@" + std::to_string(engine().time().frame_count)); }
    void Pong() { note("Pong@" + std::to_string(engine().time().frame_count)); }
    void Again() {
        note("Again@" + std::to_string(engine().time().frame_count));
        invoke("Again", 0);
    }
    Sequence Beats();
};

// Out of the class: a coroutine must not be an inline function (clang 14, ASan).
Sequence Caller::Beats() {
    note("beat@" + std::to_string(engine().time().frame_count));
    co_await next_frame();
    note("beat@" + std::to_string(engine().time().frame_count));
}

const bool kRegistered = [] {
    TypeInfo& t = Registry::global().add_component<Caller>("TestInvokeCaller");
    add_method(t, "Ping", &Caller::Ping);
    add_method(t, "Pong", &Caller::Pong);
    add_method(t, "Again", &Caller::Again);
    add_method(t, "Beats", &Caller::Beats);
    return true;
}();

class Invoke : public EngineTest {
protected:
    Caller* make_caller(const std::string& name = "C") {
        EXPECT_TRUE(kRegistered);
        Caller* c = object(name)->add_component<Caller>(name, trace);
        c->record_only({});
        trace.clear();  // its creation hooks
        return c;
    }
};

// A call invoked from the frame hook of frame 1 runs in the first frame whose
// scaled time reaches the delay (in the same frame for no delay).
struct InvokeCase {
    const char* name;
    float delay;
    float time_scale;
    std::uint64_t expected_frame;  // 0: never within 100 frames
};
void PrintTo(const InvokeCase& c, std::ostream* os) { *os << c.name; }

class InvokeDelay : public EngineTestWithParam<InvokeCase> {};

TEST_P(InvokeDelay, ACallRunsWhenItsDelayOfScaledTimeHasPassed) {
    const auto& c = GetParam();
    ASSERT_TRUE(kRegistered);
    engine.set_time_scale(c.time_scale);
    Caller* caller = object("C")->add_component<Caller>("C", trace);
    caller->record_only({});
    trace.clear();
    bool invoking_after_call = true;
    caller->once(Hook::Update, [&](Recorder& self) { self.invoke("Ping", c.delay); });
    for (int i = 0; i < 100 && trace.empty(); ++i) {
        frames(1, 0.1f);
        if (trace.empty()) {
            EXPECT_TRUE(caller->is_invoking("Ping")) << "frame " << frame();
        }
    }
    invoking_after_call = caller->is_invoking("Ping");
    if (c.expected_frame == 0) {
        EXPECT_TRUE(trace.empty()) << trace.joined();
    } else {
        EXPECT_EQ(trace.joined(), "C:Ping@" + std::to_string(c.expected_frame));
        EXPECT_FALSE(invoking_after_call);
        frames(5, 0.1f);
        EXPECT_EQ(trace.size(), 1u) << "a single call, not repeating";
    }
    EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, InvokeDelay,
                         ::testing::Values(InvokeCase{"NoDelay", 0.0f, 1.0f, 1},
                                           InvokeCase{"NegativeDelayIsNone", -1.0f, 1.0f, 1},
                                           InvokeCase{"Delay0_3AtScale1", 0.3f, 1.0f, 4},
                                           InvokeCase{"Delay0_25AtScale1", 0.25f, 1.0f, 4},
                                           InvokeCase{"Delay0_3AtScale0_1", 0.3f, 0.1f, 31},
                                           InvokeCase{"Delay0_3AtScale0", 0.3f, 0.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Invoke, CancelByNameLeavesOtherNames) {
    Caller* c = make_caller();
    c->invoke("Ping", 0.1f);
    c->invoke("Pong", 0.1f);
    EXPECT_TRUE(c->is_invoking("Ping"));
    c->cancel_invoke("Ping");
    EXPECT_FALSE(c->is_invoking("Ping"));
    EXPECT_TRUE(c->is_invoking("Pong"));
    frames(10);
    EXPECT_EQ(trace.joined(), "C:Pong@5");
}

TEST_F(Invoke, CancelAllEndsEveryCallOfThatComponentOnly) {
    Caller* a = make_caller("A");
    Caller* b = make_caller("B");
    a->invoke("Ping", 0.1f);
    a->invoke_repeating("Pong", 0.1f, 0.1f);
    b->invoke("Ping", 0.1f);
    a->cancel_invoke();
    EXPECT_FALSE(a->is_invoking("Ping"));
    EXPECT_FALSE(a->is_invoking("Pong"));
    EXPECT_TRUE(b->is_invoking("Ping"));
    frames(20);
    EXPECT_EQ(trace.joined(), "B:Ping@5");
}

TEST_F(Invoke, AnUnknownNameIsAnErrorThatNamesIt) {
    Caller* c = make_caller();
    c->invoke("Pnig", 0.1f);
    EXPECT_FALSE(c->is_invoking("Pnig"));
    frames(10);
    EXPECT_TRUE(trace.empty()) << trace.joined();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("'Pnig'"), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find("TestInvokeCaller"), std::string::npos) << errors()[0];
}

TEST_F(Invoke, ARepeatingCallRunsAtItsRateUntilCancelled) {
    Caller* c = make_caller();
    c->invoke_repeating("Ping", 0.1f, 0.2f);
    frames(8, 0.1f);
    EXPECT_EQ(trace.joined(), "C:Ping@1 C:Ping@3 C:Ping@5 C:Ping@7");
    EXPECT_TRUE(c->is_invoking("Ping"));
    c->cancel_invoke("Ping");
    frames(8, 0.1f);
    EXPECT_EQ(trace.size(), 4u);
}

// A method that invokes itself with no delay runs once a frame, not in a loop.
TEST_F(Invoke, ACallThatInvokesItselfRunsAgainNextFrame) {
    Caller* c = make_caller();
    c->invoke("Again", 0);
    frames(3);
    EXPECT_EQ(trace.joined(), "C:Again@1 C:Again@2 C:Again@3");
}

// Calls run on a disabled component, and end with a destroyed one.
TEST_F(Invoke, CallsRunWhileDisabledAndEndWithTheComponent) {
    Caller* on = make_caller("Off");
    Caller* gone = make_caller("Gone");
    on->invoke("Ping", 0.1f);
    gone->invoke("Ping", 0.1f);
    on->set_enabled(false);
    destroy(&gone->object());
    frames(10);
    EXPECT_EQ(trace.joined(), "Off:Ping@5");
}

// A method that makes a timed sequence, called by name, starts it on the
// component: at once by a call, when due by a delayed call.
TEST_F(Invoke, ASequenceCalledByNameStartsOnTheComponent) {
    Caller* c = make_caller();
    ASSERT_TRUE(call_method(*c, "Beats"));
    EXPECT_EQ(trace.joined(), "C:beat@0");
    c->invoke("Beats", 0.1f);
    frames(6);
    EXPECT_EQ(trace.joined(), "C:beat@0 C:beat@1 C:beat@5 C:beat@6");
}

// Due calls run after the frame hooks and the sequences, before animation.
TEST_F(Invoke, DueCallsRunAfterSequencesAndBeforeAnimation) {
    record_phases();
    Caller* c = make_caller();
    c->record_only({Hook::Update, Hook::LateUpdate});
    c->invoke("Ping", 0);
    c->start_sequence(after(next_frame(), [c] { c->note("seq"); }));
    frames(1);
    EXPECT_EQ(trace.only({"C:", "engine:animate"}), "C:update C:seq C:Ping@1 engine:animate C:late_update");
}

}  // namespace
