// Static events: raised in subscription order over a snapshot, so handlers that
// subscribe or unsubscribe during a raise change the next raise only; removal
// takes out the handler that the same owner added with the same method.
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/statics.h"

using namespace eng;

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
const bool kResets = on_reset_statics([] { g_static_event.clear(); });

TEST_F(Events, ResettingStaticsClearsStaticEvents) {
    ASSERT_TRUE(kResets);
    g_static_event.add(&a, &Listener::on);
    reset_statics();
    EXPECT_TRUE(g_static_event.empty());
}

}  // namespace
