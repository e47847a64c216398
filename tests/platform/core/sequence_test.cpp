// Timed sequences: what ends them (deactivation, destroy, stop one, stop all)
// and what does not (disabling a component); sequences that end their own
// object from inside their body; sequences that start others and wait for them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "tests/support/engine_test.h"

using namespace eng;
using namespace rumble::test;

namespace {

// A recorder with sequences of its own (member coroutines reach the component).
class Runner : public Recorder {
public:
    using Recorder::Recorder;

    Sequence ticker(std::string label) {
        for (;;) {
            note(label);
            co_await next_frame();
        }
    }

    enum class SelfEnd { Deactivate, DestroyObject, DestroyObjectThenEndOfFrame, DestroyComponent, StopItself };
    Sequence self_ending(SelfEnd how, bool wait_first) {
        if (wait_first) co_await next_frame();
        note("before");
        switch (how) {
            case SelfEnd::Deactivate: object().set_active(false); break;
            case SelfEnd::DestroyObject:
            case SelfEnd::DestroyObjectThenEndOfFrame: destroy(&object()); break;
            case SelfEnd::DestroyComponent: destroy(this); break;
            case SelfEnd::StopItself: stop_all_sequences(); break;
        }
        note("after");
        if (how == SelfEnd::DestroyObjectThenEndOfFrame) {
            co_await end_of_frame();
            note("end_of_frame");
        }
        co_await next_frame();
        note("never");
    }

    Sequence parent(float child_seconds) {
        note("parent_begin");
        SequenceId id = start_sequence(child(child_seconds));
        child_id = id;
        note("parent_started");
        co_await wait_for(id);
        parent_resumed = engine().time().frame_count;
        note("parent_after");
    }
    Sequence child(float t) {
        note("child_begin");
        co_await seconds(t);
        child_ended = engine().time().frame_count;
        note("child_end");
    }

    Sequence end_of_frame_loop(int times) {
        for (int i = 0; i < times; ++i) {
            co_await end_of_frame();
            note("eof@" + std::to_string(engine().time().frame_count));
        }
    }

    Sequence starts_one_when_resumed() {
        co_await next_frame();
        note("outer@" + std::to_string(engine().time().frame_count));
        start_sequence(inner());
    }
    Sequence inner() {
        note("inner_first@" + std::to_string(engine().time().frame_count));
        co_await next_frame();
        note("inner_second@" + std::to_string(engine().time().frame_count));
    }

    Sequence throws_after_a_frame() {
        co_await next_frame();
        note("throwing");
        throw std::runtime_error("boom");
    }

    SequenceId child_id = 0;
    std::uint64_t parent_resumed = 0;
    std::uint64_t child_ended = 0;
};

struct Scene3 {
    // Object O with components a1 (two tickers) and a2, and child K with k.
    Runner* a1;
    Runner* a2;
    Runner* k;
    SequenceId a1_first;
};

// What ends the sequences of which components: one action between frames, then
// which tickers ran in the next frame and in the one after.
struct EndCase {
    const char* name;
    std::function<void(Scene3&)> act;
    const char* next_frame;
    const char* later;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class SequenceEnds : public EngineTestWithParam<EndCase> {};

TEST_P(SequenceEnds, SequencesEndWithTheirObjectButNotWithADisabledComponent) {
    const auto& c = GetParam();
    Object* o = object("O");
    Object* kid = object("K", o);
    Scene3 s{o->add_component<Runner>("a1", trace), o->add_component<Runner>("a2", trace),
             kid->add_component<Runner>("k", trace), 0};
    for (Runner* r : {s.a1, s.a2, s.k}) r->record_only({});
    trace.clear();  // their creation hooks
    s.a1_first = s.a1->start_sequence(s.a1->ticker("tick"));
    s.a1->start_sequence(s.a1->ticker("tick2"));
    s.a2->start_sequence(s.a2->ticker("tick"));
    s.k->start_sequence(s.k->ticker("tick"));
    frames(1);
    EXPECT_EQ(trace.joined(), "a1:tick a1:tick2 a2:tick k:tick a1:tick a1:tick2 a2:tick k:tick");

    c.act(s);
    trace.clear();
    frames(1);
    EXPECT_EQ(trace.joined(), c.next_frame);
    trace.clear();
    frames(1);
    EXPECT_EQ(trace.joined(), c.later);
    // Nothing runs for components that are gone or inactive; ASan checks the rest.
    frames(3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceEnds,
    ::testing::Values(
        EndCase{"Nothing", [](Scene3&) {}, "a1:tick a1:tick2 a2:tick k:tick", "a1:tick a1:tick2 a2:tick k:tick"},
        EndCase{"DeactivateObject", [](Scene3& s) { s.a1->object().set_active(false); }, "", ""},
        EndCase{"DeactivateAndReactivateObject",
                [](Scene3& s) {
                    s.a1->object().set_active(false);
                    s.a1->object().set_active(true);
                },
                "", ""},
        EndCase{"DeactivateChild", [](Scene3& s) { s.k->object().set_active(false); }, "a1:tick a1:tick2 a2:tick",
                "a1:tick a1:tick2 a2:tick"},
        EndCase{"DisableComponent", [](Scene3& s) { s.a1->set_enabled(false); }, "a1:tick a1:tick2 a2:tick k:tick",
                "a1:tick a1:tick2 a2:tick k:tick"},
        EndCase{"DestroyObject", [](Scene3& s) { destroy(&s.a1->object()); }, "a1:tick a1:tick2 a2:tick k:tick",
                ""},
        EndCase{"DestroyChild", [](Scene3& s) { destroy(&s.k->object()); }, "a1:tick a1:tick2 a2:tick k:tick",
                "a1:tick a1:tick2 a2:tick"},
        EndCase{"DestroyComponent", [](Scene3& s) { destroy(s.a1); }, "a1:tick a1:tick2 a2:tick k:tick",
                "a2:tick k:tick"},
        EndCase{"StopOne", [](Scene3& s) { s.a1->stop_sequence(s.a1_first); }, "a1:tick2 a2:tick k:tick",
                "a1:tick2 a2:tick k:tick"},
        EndCase{"StopAllOfOneComponent", [](Scene3& s) { s.a1->stop_all_sequences(); }, "a2:tick k:tick",
                "a2:tick k:tick"}),
    [](const auto& info) { return std::string(info.param.name); });

// A sequence that deactivates, destroys or stops itself from inside its body is
// safe (under ASan): the body goes on to its next wait, then the sequence ends.
struct SelfEndCase {
    const char* name;
    Runner::SelfEnd how;
    const char* expected;
};
void PrintTo(const SelfEndCase& c, std::ostream* os) { *os << c.name; }

class SelfEnding : public EngineTestWithParam<std::tuple<bool, SelfEndCase>> {};

TEST_P(SelfEnding, ASequenceThatEndsItsOwnObjectMidBodyStopsAtItsNextWait) {
    const auto& [wait_first, c] = GetParam();
    Object* o = object("R");
    Runner* r = o->add_component<Runner>("R", trace);
    r->record_only({Hook::OnDisable, Hook::OnDestroy});
    trace.clear();  // its creation hooks
    Ref<Object> ref_o = o;
    Ref<Runner> ref_r = r;
    r->once(Hook::Update, [how = c.how, wait_first = wait_first](Recorder& self) {
        auto& runner = static_cast<Runner&>(self);
        runner.start_sequence(runner.self_ending(how, wait_first));
    });
    frames(4);
    EXPECT_EQ(trace.joined(), c.expected);
    EXPECT_EQ(engine.scheduler().count(), 0u);
    const bool destroyed = c.how != Runner::SelfEnd::Deactivate && c.how != Runner::SelfEnd::StopItself;
    EXPECT_EQ(!ref_r, destroyed);
    if (c.how != Runner::SelfEnd::DestroyComponent) {
        EXPECT_EQ(!ref_o, destroyed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelfEnding,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(
            SelfEndCase{"Deactivates", Runner::SelfEnd::Deactivate, "R:before R:on_disable R:after"},
            SelfEndCase{"DestroysItsObject", Runner::SelfEnd::DestroyObject,
                        "R:before R:after R:on_disable R:on_destroy"},
            SelfEndCase{"DestroysItsObjectThenWaitsForTheEndOfTheFrame",
                        Runner::SelfEnd::DestroyObjectThenEndOfFrame,
                        "R:before R:after R:end_of_frame R:on_disable R:on_destroy"},
            SelfEndCase{"DestroysItsComponent", Runner::SelfEnd::DestroyComponent,
                        "R:before R:after R:on_disable R:on_destroy"},
            SelfEndCase{"StopsItself", Runner::SelfEnd::StopItself, "R:before R:after"})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) ? "AfterAWait" : "AtOnce") + std::get<1>(info.param).name;
    });

// Starting a sequence runs it at once up to its first wait; a sequence may start
// another and wait for it to finish.
TEST_F(EngineTest, ASequenceCanStartAnotherAndWaitForIt) {
    Runner* r = object("R")->add_component<Runner>("R", trace);
    r->record_only({});
    trace.clear();  // its creation hooks
    r->start_sequence(r->parent(0.1f));
    EXPECT_EQ(trace.joined(), "R:parent_begin R:child_begin R:parent_started");
    EXPECT_TRUE(engine.scheduler().running(r->child_id));
    frames(10);
    EXPECT_EQ(trace.joined(), "R:parent_begin R:child_begin R:parent_started R:child_end R:parent_after");
    EXPECT_EQ(r->child_ended, 5u);  // began at time 0, 0.1 s reached in frame 5
    EXPECT_GE(r->parent_resumed, r->child_ended);
    EXPECT_LE(r->parent_resumed, r->child_ended + 1);
    EXPECT_EQ(engine.scheduler().count(), 0u);
}

// A sequence waiting for another goes on when that one is stopped; stopping the
// waiting one leaves the other running.
TEST_F(EngineTest, WaitingForAStoppedSequenceGoesOn) {
    Runner* r = object("R")->add_component<Runner>("R", trace);
    r->record_only({});
    trace.clear();  // its creation hooks
    r->start_sequence(r->parent(10.0f));
    frames(2);
    r->stop_sequence(r->child_id);
    frames(2);
    EXPECT_EQ(trace.joined(), "R:parent_begin R:child_begin R:parent_started R:parent_after");

    trace.clear();
    SequenceId parent = r->start_sequence(r->parent(0.1f));
    r->stop_sequence(parent);
    frames(10);
    EXPECT_EQ(trace.joined(), "R:parent_begin R:child_begin R:parent_started R:child_end");
}

// A sequence started from inside a pass ran to its first wait already; the pass
// does not resume it again.
TEST_F(EngineTest, ASequenceStartedDuringAPassWaitsForTheNextOne) {
    Runner* r = object("R")->add_component<Runner>("R", trace);
    r->record_only({});
    trace.clear();  // its creation hooks
    r->start_sequence(r->starts_one_when_resumed());
    r->start_sequence(r->end_of_frame_loop(3));
    frames(4);
    EXPECT_EQ(trace.joined(), "R:outer@1 R:inner_first@1 R:eof@1 R:inner_second@2 R:eof@2 R:eof@3");
}

// Sequences resume in the order they were started, whichever component owns them.
TEST_F(EngineTest, SequencesResumeInStartOrder) {
    Runner* a = object("A")->add_component<Runner>("A", trace);
    Runner* b = object("B")->add_component<Runner>("B", trace);
    for (Runner* r : {a, b}) r->record_only({});
    trace.clear();
    b->start_sequence(b->ticker("t"));
    a->start_sequence(a->ticker("t"));
    b->start_sequence(b->ticker("u"));
    trace.clear();
    frames(2);
    EXPECT_EQ(trace.joined(), "B:t A:t B:u B:t A:t B:u");
}

// An inactive object cannot start a sequence: an error says so, the body never runs.
TEST_F(EngineTest, AnInactiveObjectCannotStartASequence) {
    Runner* r = object("R")->add_component<Runner>("R", trace);
    r->record_only({});
    trace.clear();  // its creation hooks
    r->object().set_active(false);
    EXPECT_EQ(r->start_sequence(r->ticker("t")), 0u);
    frames(2);
    EXPECT_TRUE(trace.empty()) << trace.joined();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("inactive"), std::string::npos) << errors()[0];
}

// An exception out of a body ends that sequence with an error; others go on.
TEST_F(EngineTest, AnExceptionEndsOnlyItsSequence) {
    Runner* r = object("R")->add_component<Runner>("R", trace);
    r->record_only({});
    trace.clear();  // its creation hooks
    r->start_sequence(r->throws_after_a_frame());
    r->start_sequence(r->ticker("t"));
    frames(3);
    EXPECT_EQ(trace.joined(), "R:t R:throwing R:t R:t R:t");
    EXPECT_EQ(engine.scheduler().count(), 1u);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("boom"), std::string::npos) << errors()[0];
}

// Handle slots are reused: a component that takes the slot of one whose
// sequences ended (by themselves, by a stop, with the component) runs and stops
// only its own; stopping one component's sequences leaves its neighbours'.
TEST_F(EngineTest, AComponentInAReusedSlotStopsOnlyItsOwnSequences) {
    Object* o = object("O");
    auto* old = o->add_component<Runner>("old", trace);
    auto* neighbour = o->add_component<Runner>("n", trace);
    for (Runner* r : {old, neighbour}) r->record_only({});
    old->start_sequence(old->end_of_frame_loop(1));  // ends by itself this frame
    SequenceId stopped = old->start_sequence(old->ticker("old"));
    old->start_sequence(old->ticker("old2"));
    neighbour->start_sequence(neighbour->ticker("n"));
    old->stop_sequence(stopped);
    const auto old_slot = old->handle_id().index;
    frames(1);
    destroy(old);
    frames(1);
    auto* fresh = o->add_component<Runner>("new", trace);
    fresh->record_only({});
    ASSERT_EQ(fresh->handle_id().index, old_slot);
    fresh->start_sequence(fresh->ticker("new"));
    trace.clear();
    frames(1);
    EXPECT_EQ(trace.joined(), "n:n new:new");
    fresh->stop_all_sequences();
    trace.clear();
    frames(1);
    EXPECT_EQ(trace.joined(), "n:n");
    EXPECT_EQ(engine.scheduler().count(), 1u);
}

}  // namespace
