// The order of lifecycle hooks within a frame, for objects made before the
// first frame, made or activated in any phase of a frame, made inactive, and
// deactivated or disabled. Components that override only some per-frame hooks,
// and the engine's lists of one component type for a system.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "tests/support/engine_test.h"

using namespace eng;
using namespace rumble::test;

namespace {

// The trace with the frame marks written short: "|" where a frame begins, "step"
// after each physics step; only the lines of `who` (without the "who:" prefix)
// and the marks.
std::string compact(const Trace& trace, std::string_view who) {
    std::vector<std::string> out;
    const std::string prefix = std::string(who) + ":";
    for (auto& l : trace.lines()) {
        if (l == "engine:read_input")
            out.push_back("|");
        else if (l == "engine:physics_step")
            out.push_back("step");
        else if (l.rfind(prefix, 0) == 0)
            out.push_back(l.substr(prefix.size()));
    }
    return Trace::join(out);
}

Sequence note_at_waits(Recorder& r) {
    co_await next_frame();
    r.note("seq:next_frame");
    co_await physics_step();
    r.note("seq:physics_step");
    co_await end_of_frame();
    r.note("seq:end_of_frame");
}

// One whole frame: creation hooks at once, first-frame hooks before the first
// physics step, physics-step hooks, the step and its notices, sequences waiting
// for the step, frame hooks, sequences, animation, after-animation hooks, draw,
// end-of-frame sequences, destroyed objects, frame end.
TEST_F(EngineTest, OneFrameRunsEveryHookInTheHouseOrder) {
    record_phases();
    Recorder* a = make("A");
    Recorder* b = make("B");
    EXPECT_EQ(trace.joined(), "A:awake A:on_enable B:awake B:on_enable");
    trace.clear();

    // Sequences started before the frame, each due at one point of it.
    a->start_sequence(after(next_frame(), [a] { a->note("seq:next_frame"); }));
    a->start_sequence(after(physics_step(), [a] { a->note("seq:physics_step"); }));
    a->start_sequence(after(end_of_frame(), [a] { a->note("seq:end_of_frame"); }));
    b->once(Hook::Update, [](Recorder& r) { destroy(&r.object()); });

    frames(1);
    EXPECT_EQ(trace.joined(),
              "engine:read_input "
              "A:start B:start A:fixed_update B:fixed_update engine:physics_step engine:deliver_notices "
              "A:seq:physics_step "
              "A:update B:update "
              "A:seq:next_frame "
              "engine:animate "
              "A:late_update B:late_update "
              "engine:draw "
              "A:seq:end_of_frame "
              "B:on_disable B:on_destroy "
              "engine:frame_end");

    // The next frame: no first-frame hooks again, nothing of B.
    trace.clear();
    a->start_sequence(note_at_waits(*a));
    frames(2);
    EXPECT_EQ(compact(trace, "A"),
              "| fixed_update step update seq:next_frame late_update "
              "| fixed_update step seq:physics_step update late_update seq:end_of_frame");
    EXPECT_EQ(trace.only({"B:"}), "");
}

// First-frame hooks come before the first physics step, and also run in a frame
// that takes no physics step (short frame, or time scale 0).
struct FirstFrameCase {
    const char* name;
    float dt;
    float time_scale;
    const char* expected;  // two frames
};
void PrintTo(const FirstFrameCase& c, std::ostream* os) { *os << c.name; }

class FirstFrame : public EngineTestWithParam<FirstFrameCase> {};

TEST_P(FirstFrame, FirstFrameHooksComeBeforeAnyPhysicsStepOrFrameHook) {
    const auto& c = GetParam();
    record_phases();
    engine.set_time_scale(c.time_scale);
    make("A");
    make("B");
    frames(2, c.dt);
    EXPECT_EQ(compact(trace, "A"), c.expected);
    EXPECT_EQ(compact(trace, "B"), c.expected);
    // Both first-frame hooks run before either object's first physics-step or frame hook.
    auto last_start = std::max(trace.index_of("A:start"), trace.index_of("B:start"));
    for (const char* h : {"A:fixed_update", "B:fixed_update", "A:update", "B:update"})
        if (trace.has(h)) {
            EXPECT_LT(last_start, trace.index_of(h)) << h;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstFrame,
    ::testing::Values(
        FirstFrameCase{"OneStepPerFrame", 0.02f, 1.0f,
                       "awake on_enable | start fixed_update step update late_update "
                       "| fixed_update step update late_update"},
        FirstFrameCase{"ShortFrames", 0.01f, 1.0f,
                       "awake on_enable | start update late_update | fixed_update step update late_update"},
        FirstFrameCase{"LongFrames", 0.05f, 1.0f,
                       "awake on_enable | start fixed_update step fixed_update step update late_update "
                       "| fixed_update step fixed_update step fixed_update step update late_update"},
        FirstFrameCase{"TimeScaleZero", 0.02f, 0.0f,
                       "awake on_enable | start update late_update | update late_update"}),
    [](const auto& info) { return std::string(info.param.name); });

// An object made, or an inactive one activated, in any phase of a frame: its
// creation and enable hooks run at once, inside that call; its first-frame hook
// runs before any physics-step or frame hook it gets; and it gets no hook of the
// pass that was running when it appeared.
enum class Appear { Created, Activated };
void PrintTo(Appear a, std::ostream* os) { *os << (a == Appear::Created ? "created" : "activated"); }

struct MidFrameCase {
    const char* name;
    // Arms component C to run `act` once at one point of the first frame.
    std::function<void(Recorder& c, std::function<void()> act)> arm;
    const char* expected;  // N over two frames of two physics steps each
};
void PrintTo(const MidFrameCase& c, std::ostream* os) { *os << c.name; }

class MidFrame : public EngineTestWithParam<std::tuple<Appear, MidFrameCase>> {};

TEST_P(MidFrame, AnObjectThatAppearsMidFrameStartsBeforeItsFirstStepOrFrameHook) {
    const auto& [how, c] = GetParam();
    record_phases();
    Recorder* creator = make("C");
    creator->record_only({});
    Recorder* existing = how == Appear::Activated ? make_inactive("N") : nullptr;
    c.arm(*creator, [this, how = how, existing] {
        trace.add("N:made");
        if (how == Appear::Created)
            make("N");
        else
            existing->object().set_active(true);
    });
    frames(2, 2 * kFrame);
    EXPECT_EQ(compact(trace, "N"), c.expected);
}

const MidFrameCase kMidFrameCases[] = {
    {"InStart", [](Recorder& c, auto act) { c.once(Hook::Start, [act](Recorder&) { act(); }); },
     "| made awake on_enable start fixed_update step fixed_update step update late_update "
     "| fixed_update step fixed_update step update late_update"},
    {"InFixedUpdate", [](Recorder& c, auto act) { c.once(Hook::FixedUpdate, [act](Recorder&) { act(); }); },
     "| made awake on_enable step start fixed_update step update late_update "
     "| fixed_update step fixed_update step update late_update"},
    {"InPhysicsStepSequence", [](Recorder& c, auto act) { c.start_sequence(after(physics_step(), act)); },
     "| step made awake on_enable start fixed_update step update late_update "
     "| fixed_update step fixed_update step update late_update"},
    {"InUpdate", [](Recorder& c, auto act) { c.once(Hook::Update, [act](Recorder&) { act(); }); },
     "| step step made awake on_enable "
     "| start fixed_update step fixed_update step update late_update"},
    {"InNextFrameSequence", [](Recorder& c, auto act) { c.start_sequence(after(next_frame(), act)); },
     "| step step made awake on_enable "
     "| start fixed_update step fixed_update step update late_update"},
    {"InLateUpdate", [](Recorder& c, auto act) { c.once(Hook::LateUpdate, [act](Recorder&) { act(); }); },
     "| step step made awake on_enable "
     "| start fixed_update step fixed_update step update late_update"},
    {"InEndOfFrameSequence", [](Recorder& c, auto act) { c.start_sequence(after(end_of_frame(), act)); },
     "| step step made awake on_enable "
     "| start fixed_update step fixed_update step update late_update"},
    {"InOnDestroy",
     [](Recorder& c, auto act) {
         c.once(Hook::Update, [](Recorder& r) { destroy(&r.object()); });
         c.once(Hook::OnDestroy, [act](Recorder&) { act(); });
     },
     "| step step made awake on_enable "
     "| start fixed_update step fixed_update step update late_update"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MidFrame,
                         ::testing::Combine(::testing::Values(Appear::Created, Appear::Activated),
                                            ::testing::ValuesIn(kMidFrameCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Appear::Created ? "Created"
                                                                                           : "Activated") +
                                    std::get<1>(info.param).name;
                         });

// An object that starts inactive gets no hook until it is activated; then its
// creation and enable hooks at once, its first-frame hook in the next frame.
// Deactivating and reactivating runs only the disable and enable hooks.
TEST_F(EngineTest, AnInactiveObjectGetsItsCreationHookWhenFirstActivated) {
    record_phases();
    Recorder* n = make_inactive("N");
    frames(3);
    EXPECT_EQ(compact(trace, "N"), "| step | step | step");
    EXPECT_EQ(n->count(Hook::Awake), 0);

    trace.clear();
    n->object().set_active(true);
    EXPECT_EQ(trace.joined(), "N:awake N:on_enable");
    frames(1);
    EXPECT_EQ(compact(trace, "N"), "awake on_enable | start fixed_update step update late_update");

    trace.clear();
    n->object().set_active(false);
    frames(1);
    n->object().set_active(true);
    frames(1);
    EXPECT_EQ(compact(trace, "N"), "on_disable | step on_enable | fixed_update step update late_update");
}

// Activation reaches the children that are active themselves, parents first;
// a child that is inactive itself stays untouched.
TEST_F(EngineTest, ActivatingAParentWakesTheChildrenThatAreActiveThemselves) {
    Recorder* p = make_inactive("P");
    Recorder* c = make("C", &p->object());
    Recorder* g = make("G", &c->object());
    Recorder* off = make_inactive("Off", &p->object());
    EXPECT_FALSE(c->object().active_in_hierarchy());
    EXPECT_TRUE(trace.empty()) << trace.joined();

    p->object().set_active(true);
    EXPECT_EQ(trace.joined(), "P:awake P:on_enable C:awake C:on_enable G:awake G:on_enable");
    EXPECT_EQ(off->count(Hook::Awake), 0);

    trace.clear();
    p->object().set_active(false);
    EXPECT_EQ(trace.joined(), "P:on_disable C:on_disable G:on_disable");
    EXPECT_FALSE(g->object().active_in_hierarchy());
    EXPECT_TRUE(g->object().active_self());
}

// Disabling one component stops its own frame hooks only; enabling it again runs
// on_enable but never a second awake or start.
TEST_F(EngineTest, DisablingAComponentStopsItsHooksButNotItsObjectsOthers) {
    Recorder* a = make("A");
    Recorder* b = record(&a->object(), "B");
    frames(1);
    trace.clear();
    a->set_enabled(false);
    EXPECT_EQ(trace.joined(), "A:on_disable");
    frames(1);
    EXPECT_EQ(trace.only({"A:"}), "A:on_disable");
    EXPECT_EQ(trace.only({"B:"}), "B:fixed_update B:update B:late_update");
    EXPECT_FALSE(a->is_active_and_enabled());
    EXPECT_TRUE(b->is_active_and_enabled());

    trace.clear();
    a->set_enabled(true);
    frames(1);
    EXPECT_EQ(trace.only({"A:"}), "A:on_enable A:fixed_update A:update A:late_update");
    EXPECT_EQ(a->count(Hook::Awake), 1);
    EXPECT_EQ(a->count(Hook::Start), 1);
}

// A component disabled before its first frame gets its first-frame hook only
// once it is enabled, and still before its first frame hook.
TEST_F(EngineTest, FirstFrameHookWaitsUntilTheComponentIsEnabled) {
    Recorder* a = make("A");
    a->set_enabled(false);
    frames(2);
    EXPECT_EQ(a->count(Hook::Start), 0);
    trace.clear();
    a->set_enabled(true);
    frames(1);
    EXPECT_EQ(trace.joined(), "A:on_enable A:start A:fixed_update A:update A:late_update");
}

// While a build is open (the content loader's), objects and components get no
// hooks; closing the outermost build runs creation and enable hooks for all of
// them in creation order, except under inactive objects.
TEST_F(EngineTest, ABuildHoldsCreationHooksUntilItCloses) {
    engine.begin_build();
    Recorder* a = make("A");
    engine.begin_build();
    make("B", &a->object());
    Recorder* off = make("Off");
    off->object().set_active(false);
    engine.end_build();
    EXPECT_TRUE(engine.building());
    make("C");
    EXPECT_TRUE(trace.empty()) << trace.joined();
    engine.end_build();
    EXPECT_FALSE(engine.building());
    EXPECT_EQ(trace.joined(), "A:awake A:on_enable B:awake B:on_enable C:awake C:on_enable");
    off->object().set_active(true);
    EXPECT_EQ(off->count(Hook::Awake), 1);
}

// Hooks run in creation order, whatever the hierarchy.
TEST_F(EngineTest, HooksRunInCreationOrder) {
    Recorder* p = make("P");
    make("Later");
    make("Child", &p->object());
    trace.clear();
    frames(1);
    EXPECT_EQ(trace.only({"P:update", "Later:update", "Child:update"}), "P:update Later:update Child:update");
}

// Types that override one per-frame hook each, one that overrides none, and one
// whose only override comes from its base: each gets exactly its own hooks,
// every frame, in creation order, however many others leave the lists.
class Counts : public Component {
public:
    Counts(std::string n, Trace& t) : name(std::move(n)), trace(&t) {}
    std::string name;
    Trace* trace;
    void note(const char* hook) { trace->add(name + ":" + hook); }
};
class OnlyFixed : public Counts {
public:
    using Counts::Counts;

protected:
    void fixed_update() override { note("fixed_update"); }
};
class OnlyUpdate : public Counts {
public:
    using Counts::Counts;

protected:
    void update() override { note("update"); }
};
class OnlyLate : public Counts {
public:
    using Counts::Counts;

protected:
    void late_update() override { note("late_update"); }
};
class FromBase : public OnlyUpdate {
public:
    using OnlyUpdate::OnlyUpdate;
};
class Idle : public Counts {
public:
    using Counts::Counts;

protected:
    void start() override { note("start"); }
};

TEST_F(EngineTest, EachComponentGetsTheFrameHooksItsTypeOverridesEveryFrame) {
    Object* o = object("O");
    o->add_component<Idle>("idle", trace);
    o->add_component<OnlyLate>("late", trace);
    o->add_component<OnlyUpdate>("update", trace);
    o->add_component<Idle>("idle2", trace);
    o->add_component<OnlyFixed>("fixed", trace);
    o->add_component<FromBase>("base", trace);
    const char* frame =
        "fixed:fixed_update update:update base:update late:late_update";
    frames(1);
    EXPECT_EQ(trace.joined(), std::string("idle:start idle2:start ") + frame);
    for (int i = 0; i < 3; ++i) {
        trace.clear();
        frames(1);
        EXPECT_EQ(trace.joined(), frame) << "frame " << i + 2;
    }
    // One made later, after the others left the lists, comes after them; a
    // disabled one comes back where it was.
    o->get_component<OnlyUpdate>()->set_enabled(false);
    frames(1);
    object("P")->add_component<OnlyUpdate>("later", trace);
    o->get_component<OnlyUpdate>()->set_enabled(true);
    trace.clear();
    frames(1);
    EXPECT_EQ(trace.joined(), "fixed:fixed_update update:update base:update later:update late:late_update");
}

// A system's list of one type: ones made before and after it asked, in creation
// order; disabled and inactive ones skipped; destroyed ones dropped, but present
// in the frame they were destroyed in.
TEST_F(EngineTest, ATrackedTypeIsWalkedInCreationOrderWithoutSearching) {
    auto names = [](Tracked<OnlyUpdate>& t) {
        std::vector<std::string> out;
        t.for_each_active([&](OnlyUpdate& c) { out.push_back(c.name); });
        return Trace::join(out);
    };
    auto* a = object("A")->add_component<OnlyUpdate>("a", trace);
    object("I")->add_component<Idle>("idle", trace);
    auto* b = object("B")->add_component<FromBase>("b", trace);
    Tracked<OnlyUpdate>& tracked = engine.track<OnlyUpdate>();
    EXPECT_EQ(&engine.track<OnlyUpdate>(), &tracked);  // one list per type
    Object* off = object("Off");
    off->add_component<OnlyUpdate>("off", trace);
    off->set_active(false);
    auto* c = object("C")->add_component<OnlyUpdate>("c", trace);
    EXPECT_EQ(names(tracked), "a b c");

    c->set_enabled(false);
    off->set_active(true);
    EXPECT_EQ(names(tracked), "a b off");
    destroy(&b->object());
    EXPECT_EQ(names(tracked), "a b off");
    frames(1);
    EXPECT_EQ(names(tracked), "a off");
    EXPECT_EQ(tracked.size(), 3u);  // a, off and the disabled c
    destroy(a);
    frames(1);
    EXPECT_EQ(names(tracked), "off");
}

}  // namespace
