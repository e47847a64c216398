// Static events: raised in subscription order over a snapshot, so handlers that
// subscribe or unsubscribe during a raise change the next raise only; removal
// takes out the handler that the same owner added with the same method. A
// component owner is held by handle, so one that goes without unsubscribing is
// never called again; scoped connections remove themselves.
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/statics.h"
#include "tests/support/engine_test.h"

using namespace eng;
using rumble::test::EngineTestWithParam;

namespace {

std::vector<std::string> g_calls;

struct Listener {
    std::string name;
    Event<int>* event = nullptr;
    Listener* other = nullptr;  // for handlers that change another's subscription

    void on(int v) { g_calls.push_back(name + ".on(" + std::to_string(v) + ")"); }
    void alt(int v) { g_calls.push_back(name + ".alt(" + std::to_string(v) + ")"); }
    void leaves(int v) {
        on(v);
        event->remove(this, &Listener::leaves);
    }
    void adds_other(int v) {
        on(v);
        event->add(other, &Listener::on);
    }
    void removes_other(int v) {
        on(v);
        event->remove(other, &Listener::on);
    }
    void leaves_and_rejoins(int v) {
        on(v);
        event->remove(this, &Listener::leaves_and_rejoins);
        event->add(this, &Listener::on);
    }
};

void free_handler(int v) { g_calls.push_back("free(" + std::to_string(v) + ")"); }

class Events : public ::testing::Test {
public:
    void SetUp() override { g_calls.clear(); }
    // Raises `v` and returns the calls it made, joined.
    std::string raise(int v) {
        g_calls.clear();
        event.raise(v);
        std::string s;
        for (auto& c : g_calls) s += (s.empty() ? "" : " ") + c;
        return s;
    }

    Event<int> event;
    Listener a{"a", &event}, b{"b", &event}, c{"c", &event};
};

// Each case subscribes, then raises twice: the first raise sees the list as it
// was when the raise began, the second sees every change the first one made.
struct RaiseCase {
    const char* name;
    void (*subscribe)(Events&, Listener& a, Listener& b, Listener& c);
    const char* first;
    const char* second;
};
void PrintTo(const RaiseCase& c, std::ostream* os) { *os << c.name; }

class RaiseDuringChange : public Events, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(RaiseDuringChange, AChangeDuringARaiseAffectsTheNextRaiseOnly) {
    const auto& p = GetParam();
    p.subscribe(*this, a, b, c);
    EXPECT_EQ(raise(1), p.first);
    EXPECT_EQ(raise(2), p.second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaiseDuringChange,
    ::testing::Values(
        RaiseCase{"InOrder",
                  [](Events& f, Listener& a, Listener& b, Listener& c) {
                      f.event.add(&b, &Listener::on);
                      f.event.add(&a, &Listener::on);
                      f.event.add(&c, &Listener::on);
                  },
                  "b.on(1) a.on(1) c.on(1)", "b.on(2) a.on(2) c.on(2)"},
        RaiseCase{"HandlerUnsubscribesItself",
                  [](Events& f, Listener& a, Listener& b, Listener& c) {
                      f.event.add(&a, &Listener::on);
                      f.event.add(&b, &Listener::leaves);
                      f.event.add(&c, &Listener::on);
                  },
                  "a.on(1) b.on(1) c.on(1)", "a.on(2) c.on(2)"},
        RaiseCase{"FirstHandlerUnsubscribesItself",
                  [](Events& f, Listener& a, Listener& b, Listener&) {
                      f.event.add(&a, &Listener::leaves);
                      f.event.add(&b, &Listener::on);
                  },
                  "a.on(1) b.on(1)", "b.on(2)"},
        RaiseCase{"HandlerSubscribesAnother",
                  [](Events& f, Listener& a, Listener& b, Listener& c) {
                      a.other = &c;
                      f.event.add(&a, &Listener::adds_other);
                      f.event.add(&b, &Listener::on);
                  },
                  "a.on(1) b.on(1)", "a.on(2) b.on(2) c.on(2)"},
        RaiseCase{"HandlerUnsubscribesALaterOne",
                  [](Events& f, Listener& a, Listener& b, Listener&) {
                      a.other = &b;
                      f.event.add(&a, &Listener::removes_other);
                      f.event.add(&b, &Listener::on);
                  },
                  "a.on(1) b.on(1)", "a.on(2)"},
        RaiseCase{"HandlerUnsubscribesAnEarlierOne",
                  [](Events& f, Listener& a, Listener& b, Listener& c) {
                      b.other = &a;
                      f.event.add(&a, &Listener::on);
                      f.event.add(&b, &Listener::removes_other);
                      f.event.add(&c, &Listener::on);
                  },
                  "a.on(1) b.on(1) c.on(1)", "b.on(2) c.on(2)"},
        RaiseCase{"HandlerLeavesAndRejoinsWithAnotherMethod",
                  [](Events& f, Listener& a, Listener& b, Listener&) {
                      f.event.add(&a, &Listener::leaves_and_rejoins);
                      f.event.add(&b, &Listener::on);
                  },
                  "a.on(1) b.on(1)", "b.on(2) a.on(2)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unsubscribing matches owner and method: another owner's handler with the same
// method, or the same owner's other method, stays.
TEST_F(Events, RemovalMatchesOwnerAndMethod) {
    event.add(&a, &Listener::on);
    event.add(&b, &Listener::on);
    event.add(&a, &Listener::alt);
    event.remove(&a, &Listener::on);
    EXPECT_EQ(raise(1), "b.on(1) a.alt(1)");
    event.remove(&c, &Listener::on);    // never added: nothing changes
    event.remove(&b, &Listener::alt);   // b never added alt
    EXPECT_EQ(raise(2), "b.on(2) a.alt(2)");
    event.remove(&a, &Listener::alt);
    event.remove(&b, &Listener::on);
    EXPECT_EQ(raise(3), "");
    EXPECT_TRUE(event.empty());
}

// Added twice, removed once: one subscription stays.
TEST_F(Events, AHandlerAddedTwiceIsCalledTwiceAndRemovedOneAtATime) {
    event.add(&a, &Listener::on);
    event.add(&b, &Listener::on);
    event.add(&a, &Listener::on);
    EXPECT_EQ(raise(1), "a.on(1) b.on(1) a.on(1)");
    event.remove(&a, &Listener::on);
    EXPECT_EQ(raise(2), "a.on(2) b.on(2)");
    event.remove(&a, &Listener::on);
    EXPECT_EQ(raise(3), "b.on(3)");
}

TEST_F(Events, FreeFunctionsAndTokenHandlers) {
    event.add(&free_handler);
    int token = event.add(std::function<void(int)>([](int v) { g_calls.push_back("fn(" + std::to_string(v) + ")"); }));
    EXPECT_EQ(raise(1), "free(1) fn(1)");
    event.remove_token(token);
    EXPECT_EQ(raise(2), "free(2)");
    event.remove(&free_handler);
    EXPECT_EQ(raise(3), "");
}

// A token handler that removes itself and the event's other handlers during a
// raise runs to the end safely (the snapshot keeps the handlers alive).
TEST_F(Events, AHandlerThatClearsTheEventDuringARaiseIsSafe) {
    auto big = std::make_shared<std::string>(1000, 'x');
    int token = 0;
    token = event.add(std::function<void(int)>([this, big, &token](int) {
        event.remove_token(token);
        event.clear();
        g_calls.push_back("cleared:" + std::to_string(big->size()));  // uses the capture after removal
    }));
    event.add(&a, &Listener::on);
    big.reset();
    EXPECT_EQ(raise(1), "cleared:1000 a.on(1)");
    EXPECT_EQ(raise(2), "");
}

// Static events are process state: a registered reset clears them.
Event<int> g_static_event;

TEST_F(Events, ResettingStaticsClearsStaticEvents) {
    on_reset_statics("test static event", [] { g_static_event.clear(); });
    g_static_event.add(&a, &Listener::on);
    reset_statics();
    EXPECT_TRUE(g_static_event.empty());
}

// Registration functions run once per engine: an owner registered again keeps
// one reset, its latest, in the place it first took.
TEST_F(Events, AnOwnerRegisteredAgainResetsOnceWithItsLatest) {
    std::string order;
    on_reset_statics("test owner a", [&] { order += "old-a "; });
    on_reset_statics("test owner b", [&] { order += "b "; });
    on_reset_statics("test owner a", [&] { order += "a "; });
    reset_statics();
    EXPECT_EQ(order, "a b ");
    // Nothing of this test's may run once it is over.
    on_reset_statics("test owner a", nullptr);
    on_reset_statics("test owner b", nullptr);
}

}  // namespace

// ---- component owners ----------------------------------------------------------

namespace {

// A component that subscribes and then, like a forgetful one, never unsubscribes.
class Ear : public Component {
public:
    Ear(std::string n, Event<int>& e, std::vector<std::string>& c) : name(std::move(n)), event(&e), calls(&c) {}
    std::string name;
    Event<int>* event;
    std::vector<std::string>* calls;
    Ref<Ear> victim;  // destroyed by this one's handler
    bool leave = false;     // unsubscribes from inside its handler

    void hear(int v) {
        calls->push_back(name + ":" + std::to_string(v));
        if (victim) destroy(&victim->object());  // once: the next raise finds it gone
        if (leave) event->remove(this, &Ear::hear);
    }

protected:
    void awake() override { event->add(this, &Ear::hear); }
};

struct OwnerGoneCase {
    const char* name;
    void (*act)(Engine&, Ear& a, Ear& b);
    const char* same_frame;   // a raise right after `act`, in the same frame
    const char* next_frame;   // a raise after the frame ended (destroyed ones collected)
    std::size_t handlers_left;
};
void PrintTo(const OwnerGoneCase& c, std::ostream* os) { *os << c.name; }

class OwnerGone : public EngineTestWithParam<OwnerGoneCase> {
public:
    std::string raise(int v) {
        calls.clear();
        event.raise(v);
        return rumble::test::Trace::join(calls);
    }
    Event<int> event;
    std::vector<std::string> calls;
};

// A destroyed owner still counts as present until the end of its frame (it is
// called then), and is never called once collected; its handler is dropped.
TEST_P(OwnerGone, AHandlerWhoseOwnerWentIsSkippedAndDropped) {
    const auto& p = GetParam();
    Ear* a = object("A")->add_component<Ear>("a", event, calls);
    Ear* b = object("B")->add_component<Ear>("b", event, calls);
    object("C")->add_component<Ear>("c", event, calls);
    p.act(engine, *a, *b);
    EXPECT_EQ(raise(1), p.same_frame);
    frames(1);
    EXPECT_EQ(raise(2), p.next_frame);
    EXPECT_EQ(event.size(), p.handlers_left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnerGone,
    ::testing::Values(
        OwnerGoneCase{"ObjectDestroyedWithoutUnsubscribing", [](Engine&, Ear&, Ear& b) { destroy(&b.object()); },
                      "a:1 b:1 c:1", "a:2 c:2", 2},
        OwnerGoneCase{"ComponentDestroyedAlone", [](Engine&, Ear&, Ear& b) { destroy(&b); }, "a:1 b:1 c:1",
                      "a:2 c:2", 2},
        OwnerGoneCase{"DestroyedByAnEarlierHandlerOfTheSameRaise", [](Engine&, Ear& a, Ear& b) { a.victim = &b; },
                      "a:1 b:1 c:1", "a:2 c:2", 2},
        OwnerGoneCase{"HandlerUnsubscribesItselfMidRaise", [](Engine&, Ear&, Ear& b) { b.leave = true; },
                      "a:1 b:1 c:1", "a:2 c:2", 2},
        OwnerGoneCase{"SceneReplaced",
                      [](Engine& e, Ear&, Ear&) { e.replace_active_scene(std::make_unique<Scene>("Next", 1)); }, "",
                      "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An event that outlives its engine (a static one nobody reset) never calls the
// old engine's components, not even when a new engine's component sits in the
// same handle slot.
Event<int> g_outliving;

TEST(EventOwners, AnEventOutlivingItsEngineNeverCallsIntoTheNextOne) {
    std::vector<std::string> calls;
    HandleTable::Id old_id;
    {
        Engine first;
        Ear* ear = first.create_object("A")->add_component<Ear>("old", g_outliving, calls);
        old_id = ear->handle_id();
        g_outliving.raise(1);
    }
    Event<int> elsewhere;
    Engine second;
    // Same slot and generation as the first engine's component; it subscribed elsewhere.
    Ear* newcomer = second.create_object("A")->add_component<Ear>("new", elsewhere, calls);
    ASSERT_EQ(newcomer->handle_id(), old_id);
    g_outliving.raise(2);
    EXPECT_EQ(rumble::test::Trace::join(calls), "old:1");
    EXPECT_TRUE(g_outliving.empty());
}

TEST(EventOwners, AComponentSubscribingBeforeItIsAttachedIsRefused) {
    Engine engine;
    Event<int> event;
    std::vector<std::string> calls;
    Ear loose("loose", event, calls);
    EXPECT_THROW(event.add(&loose, &Ear::hear), std::logic_error);
    EXPECT_TRUE(event.empty());
}

}  // namespace

// ---- scoped connections --------------------------------------------------------

TEST_F(Events, AConnectionRemovesItsHandlerWhenItGoes) {
    auto note = [](std::string what) { return [what](int v) { g_calls.push_back(what + "(" + std::to_string(v) + ")"); }; };
    Connection kept = event.connect(note("kept"));
    {
        Connection scoped = event.connect(note("scoped"));
        EXPECT_TRUE(scoped.connected());
        EXPECT_EQ(raise(1), "kept(1) scoped(1)");
    }
    EXPECT_EQ(raise(2), "kept(2)");
    EXPECT_EQ(event.size(), 1u);

    // Moving a connection moves the subscription; assigning over one drops its old handler.
    Connection moved = std::move(kept);
    EXPECT_FALSE(kept.connected());
    EXPECT_EQ(raise(3), "kept(3)");
    moved = event.connect(note("other"));
    EXPECT_EQ(raise(4), "other(4)");
    moved.disconnect();
    EXPECT_FALSE(moved.connected());
    EXPECT_EQ(raise(5), "");
}

// Dropped from inside a raise, a connection's handler is not called later in
// that raise either: what it captured may be what is going away.
TEST_F(Events, AConnectionDroppedDuringARaiseIsNotCalledInThatRaise) {
    auto later = std::make_unique<Connection>();
    Connection first = event.connect([&](int v) {
        g_calls.push_back("first(" + std::to_string(v) + ")");
        later.reset();
    });
    auto alive = std::make_shared<int>(7);
    *later = event.connect([alive](int) { g_calls.push_back("later(" + std::to_string(*alive) + ")"); });
    EXPECT_EQ(raise(1), "first(1)");
    EXPECT_EQ(event.size(), 1u);
}

TEST(EventConnections, AConnectionMayOutliveItsEvent) {
    Connection c;
    {
        Event<int> short_lived;
        c = short_lived.connect([](int) {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    c.disconnect();  // harmless
}
