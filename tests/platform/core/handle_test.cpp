// Weak handles and deferred destruction: a destroyed object or component is
// present until the end of the frame (destroy_pending), then every handle to it
// reads as empty, and a recycled slot never revives an old handle.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "tests/support/engine_test.h"

using namespace eng;
using namespace rumble::test;

namespace {

// Destroyed in one phase of frame 1: target T (with child TC) or only T's
// component. Read at the end of that frame (the last sequences before destroyed
// objects go) and after it.
enum class What { Object, Component, Parent };
const char* name_of(What w) { return w == What::Object ? "Object" : w == What::Component ? "Component" : "Parent"; }
void PrintTo(What w, std::ostream* os) { *os << name_of(w); }

struct DestroyPhase {
    const char* name;
    std::function<void(Recorder& destroyer, std::function<void()> act)> arm;
};
void PrintTo(const DestroyPhase& c, std::ostream* os) { *os << c.name; }

class RefAfterDestroy : public EngineTestWithParam<std::tuple<What, DestroyPhase>> {};

TEST_P(RefAfterDestroy, AHandleReadsTheTargetUntilTheFrameEndsThenEmpty) {
    const auto& [what, phase] = GetParam();
    Recorder* destroyer = make("D");
    Recorder* t = make("T");
    Recorder* tc = make("TC", &t->object());
    Ref<Object> ref_t = &t->object();
    Ref<Recorder> ref_tc_comp = tc;
    Ref<Object> ref_tc = &tc->object();
    Ref<Recorder> ref_t_comp = t;
    const std::size_t objects = engine.object_count();
    const std::size_t components = engine.component_count();

    bool destroyed = false;
    phase.arm(*destroyer, [&, what = what] {
        destroyed = true;
        if (what == What::Component)
            destroy(ref_t_comp.get());
        else if (what == What::Object)
            destroy(ref_tc.get());
        else
            destroy(ref_t.get());
    });
    // An observer started last: its end-of-frame resume is the last before destroys.
    struct Seen {
        bool valid = false, pending = false, child_pending = false;
    } seen;
    Recorder* observer = make("Observer");
    observer->start_sequence(after(end_of_frame(), [&, what = what] {
        if (what == What::Component) {
            seen.valid = static_cast<bool>(ref_t_comp);
            seen.pending = ref_t_comp && ref_t_comp->destroy_pending();
            seen.child_pending = ref_t->destroy_pending();  // the object is not going
        } else if (what == What::Object) {
            seen.valid = ref_tc && ref_tc_comp;
            seen.pending = ref_tc && ref_tc->destroy_pending() && ref_tc_comp->destroy_pending();
            seen.child_pending = ref_t->destroy_pending();  // the parent is not going
        } else {
            seen.valid = ref_t && ref_tc && ref_t_comp && ref_tc_comp;
            seen.pending = ref_t && ref_t->destroy_pending() && ref_t_comp->destroy_pending();
            seen.child_pending = ref_tc && ref_tc->destroy_pending() && ref_tc_comp->destroy_pending();
        }
    }));

    frames(1);
    ASSERT_TRUE(destroyed);
    EXPECT_TRUE(seen.valid);
    EXPECT_TRUE(seen.pending);
    switch (what) {
        case What::Component:
            EXPECT_FALSE(seen.child_pending);
            EXPECT_FALSE(ref_t_comp);
            EXPECT_EQ(ref_t_comp.get(), nullptr);
            EXPECT_TRUE(ref_t);
            EXPECT_EQ(ref_t->get_component<Recorder>(), nullptr);
            EXPECT_EQ(engine.component_count(), components - 1 + 1);  // + observer's
            EXPECT_EQ(engine.object_count(), objects + 1);              // + observer
            break;
        case What::Object:
            EXPECT_FALSE(seen.child_pending);
            EXPECT_FALSE(ref_tc);
            EXPECT_FALSE(ref_tc_comp);
            EXPECT_TRUE(ref_t);
            EXPECT_EQ(ref_t->child_count(), 0u);
            EXPECT_EQ(engine.object_count(), objects - 1 + 1);
            break;
        case What::Parent:
            EXPECT_TRUE(seen.child_pending);
            EXPECT_FALSE(ref_t);
            EXPECT_FALSE(ref_tc);
            EXPECT_FALSE(ref_t_comp);
            EXPECT_FALSE(ref_tc_comp);
            EXPECT_EQ(engine.object_count(), objects - 2 + 1);
            EXPECT_EQ(engine.component_count(), components - 2 + 1);
            break;
    }
    frames(2);  // nothing of the destroyed runs again; ASan checks
}

const DestroyPhase kDestroyPhases[] = {
    {"InFixedUpdate", [](Recorder& d, auto act) { d.once(Hook::FixedUpdate, [act](Recorder&) { act(); }); }},
    {"InUpdate", [](Recorder& d, auto act) { d.once(Hook::Update, [act](Recorder&) { act(); }); }},
    {"InASequence", [](Recorder& d, auto act) { d.start_sequence(after(next_frame(), act)); }},
    {"InLateUpdate", [](Recorder& d, auto act) { d.once(Hook::LateUpdate, [act](Recorder&) { act(); }); }},
    {"AtTheEndOfTheFrame", [](Recorder& d, auto act) { d.start_sequence(after(end_of_frame(), act)); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefAfterDestroy,
                         ::testing::Combine(::testing::Values(What::Object, What::Component, What::Parent),
                                            ::testing::ValuesIn(kDestroyPhases)),
                         [](const auto& info) {
                             return std::string(name_of(std::get<0>(info.param))) + std::get<1>(info.param).name;
                         });

// A slot freed by a destroy is used again; the old handle stays empty and never
// names the new occupant, object or component.
TEST_F(EngineTest, ARecycledSlotDoesNotReviveAnOldHandle) {
    Object* a = object("A");
    Ref<Object> old = a;
    const HandleTable::Id old_id = old.id();
    destroy(a);
    frames(1);
    ASSERT_FALSE(old);

    // The next object or component made takes the freed slot.
    Object* b = object("B");
    ASSERT_EQ(b->handle_id().index, old_id.index) << "the freed slot was not reused";
    EXPECT_NE(b->handle_id().generation, old_id.generation);
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_FALSE(old == Ref<Object>(b));
    EXPECT_TRUE(Ref<Object>(b));

    // Again, now with a component in the slot.
    Ref<Object> old_b = b;
    destroy(b);
    frames(1);
    Recorder* r = make("C");  // object first, then its component
    Ref<Object> c_obj = &r->object();
    EXPECT_TRUE(r->handle_id().index == old_id.index || c_obj.id().index == old_id.index);
    EXPECT_FALSE(old);
    EXPECT_FALSE(old_b);
    EXPECT_FALSE(Ref<Object>::from_id(old_id));
}

// A component destroyed during the frame hooks by another, before or after its
// own turn, still gets the rest of that frame's hooks, then its disable and
// destroyed hooks at the end of the frame, and nothing after.
struct PeerCase {
    const char* name;
    bool earlier_destroys_later;
    const char* expected;
};
void PrintTo(const PeerCase& c, std::ostream* os) { *os << c.name; }

class DestroyedByAPeer : public EngineTestWithParam<PeerCase> {};

TEST_P(DestroyedByAPeer, AComponentDestroyedByAnotherMidUpdateIsSafe) {
    const auto& c = GetParam();
    record_phases();
    Recorder* first = make("First");
    Recorder* second = make("Second");
    Recorder* victim = c.earlier_destroys_later ? second : first;
    Recorder* killer = c.earlier_destroys_later ? first : second;
    Ref<Recorder> ref = victim;
    killer->record_only({});
    frames(1);
    trace.clear();
    killer->once(Hook::Update, [victim](Recorder&) { destroy(victim); });
    frames(2);
    EXPECT_EQ(trace.only({"First:", "Second:", "engine:frame_end"}), c.expected);
    EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyedByAPeer,
    ::testing::Values(PeerCase{"EarlierDestroysLater", true,
                               "Second:fixed_update Second:update Second:late_update "
                               "Second:on_disable Second:on_destroy engine:frame_end engine:frame_end"},
                      PeerCase{"LaterDestroysEarlier", false,
                               "First:fixed_update First:update First:late_update "
                               "First:on_disable First:on_destroy engine:frame_end engine:frame_end"}),
    [](const auto& info) { return std::string(info.param.name); });

// Destroying a parent and its child in one frame, or one object twice, runs each
// hook once: the disable hooks of the whole subtree, then its destroyed hooks.
TEST_F(EngineTest, DestroyRunsDisableHooksThenDestroyedHooksOnceEach) {
    Recorder* p = make("P");
    Recorder* c = make("C", &p->object());
    Recorder* g = make("G", &c->object());
    frames(1);
    trace.clear();
    destroy(&p->object());
    destroy(&c->object());
    destroy(&p->object());
    destroy(g);
    EXPECT_TRUE(trace.empty());
    frames(1);
    EXPECT_EQ(trace.only({"P:on_", "C:on_", "G:on_"}),
              "P:on_disable C:on_disable G:on_disable P:on_destroy C:on_destroy G:on_destroy");
    EXPECT_EQ(engine.object_count(), 0u);
    EXPECT_EQ(engine.component_count(), 0u);

    // Child first, then its parent, in one frame: still each hook once.
    Recorder* p2 = make("P2");
    Recorder* c2 = make("C2", &p2->object());
    Recorder* g2 = make("G2", &c2->object());
    destroy(g2);
    destroy(&c2->object());
    destroy(&p2->object());
    frames(1);
    for (const char* who : {"P2", "C2", "G2"}) {
        EXPECT_EQ(trace.count(std::string(who) + ":on_disable"), 1) << who;
        EXPECT_EQ(trace.count(std::string(who) + ":on_destroy"), 1) << who;
        EXPECT_LT(trace.index_of(std::string(who) + ":on_disable"), trace.index_of(std::string(who) + ":on_destroy"));
    }
    EXPECT_EQ(engine.object_count(), 0u);
}

// Only components that were woken get destroyed hooks; a deactivated one gets
// no second disable hook.
TEST_F(EngineTest, DestroyHooksRunOnlyForWhatRanItsCreationHooks) {
    Recorder* never = make_inactive("Never");
    Recorder* never_alone = make_inactive("NeverAlone");  // its component alone goes
    Recorder* off = make("Off");
    frames(1);
    off->object().set_active(false);
    trace.clear();
    Ref<Recorder> ref_never = never;
    Ref<Recorder> ref_never_alone = never_alone;
    destroy(&never->object());
    destroy(never_alone);
    destroy(&off->object());
    frames(1);
    EXPECT_EQ(trace.joined(), "Off:on_destroy");
    EXPECT_FALSE(ref_never);
    EXPECT_FALSE(ref_never_alone);
    EXPECT_EQ(engine.object_count(), 1u);  // NeverAlone's object stays
}

// A destroyed hook that destroys another object: that one goes in the same frame.
TEST_F(EngineTest, ADestroyedHookMayDestroyMore) {
    Recorder* a = make("A");
    Recorder* b = make("B");
    Ref<Object> rb = &b->object();
    a->once(Hook::OnDestroy, [rb](Recorder&) { destroy(rb.get()); });
    destroy(&a->object());
    frames(1);
    EXPECT_FALSE(rb);
    EXPECT_EQ(trace.only({"A:on_destroy", "B:on_destroy"}), "A:on_destroy B:on_destroy");
}

// A destroy after a delay of scaled time: present until the frame the delay is
// reached, gone at its end; held at time scale 0.
TEST_F(EngineTest, ADelayedDestroyWaitsForScaledTime) {
    Ref<Object> r = object("Later");
    destroy(r.get(), 0.3f);
    frames(2, 0.1f);
    EXPECT_TRUE(r);
    EXPECT_FALSE(r->destroy_pending());
    frames(1, 0.1f);
    EXPECT_FALSE(r);

    Ref<Object> held = object("Held");
    engine.set_time_scale(0);
    destroy(held.get(), 0.1f);
    frames(20, 0.1f);
    EXPECT_TRUE(held);
    engine.set_time_scale(1);
    frames(1, 0.1f);
    EXPECT_FALSE(held);
}

// Handles taken from a component convert to its bases, and back with ref_cast.
TEST_F(EngineTest, HandlesConvertBetweenComponentTypes) {
    Recorder* r = make("R");
    Ref<Component> base = Ref<Recorder>(r);
    EXPECT_EQ(base.get(), static_cast<Component*>(r));
    Ref<Recorder> back = ref_cast<Recorder>(base);
    EXPECT_EQ(back.get(), r);
    EXPECT_TRUE(Ref<Recorder>() == Ref<Recorder>(nullptr));
    EXPECT_FALSE(Ref<Object>());
}

}  // namespace
