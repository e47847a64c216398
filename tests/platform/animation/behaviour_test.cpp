// State behaviours: registered by name, configured in content, told of enter,
// update and exit in order, one copy per animator.
#include <gtest/gtest.h>

#include "animation_fixture.h"

namespace {

// Behaviour copies are made from content, so the fixture cannot hand them its trace and they reach
// it through this pointer. The enter and exit handlers use it unchecked, so it must be set before
// a frame runs.
std::vector<std::string>* g_trace = nullptr;

class CountingBehaviour : public eng::StateBehaviour {
public:
    std::string label;
    // Never reset on enter, so the exit text tells how many updates this copy has had in its whole
    // life. One copy shared by two animators would read 10 after five frames, not 5.
    int updates = 0;
    void on_state_enter(eng::Animator& a, const eng::AnimatorStateInfo& s, int) override {
        g_trace->push_back(a.object().name() + ":enter " + label + " " + s.name);
    }
    void on_state_update(eng::Animator&, const eng::AnimatorStateInfo&, int) override { ++updates; }
    void on_state_exit(eng::Animator& a, const eng::AnimatorStateInfo& s, int) override {
        g_trace->push_back(a.object().name() + ":exit " + label + " " + s.name + " after " + std::to_string(updates));
    }
};

struct BehaviourTest : ::testing::Test, animtest::AnimationFixture {
    std::vector<std::string> trace;
    BehaviourTest() {
        g_trace = &trace;
        // Must run before a controller naming the type is loaded. It runs for each test, against
        // the one global registry.
        eng::reflect_state_behaviour<CountingBehaviour>(eng::Registry::global(), "AnimTestCounting")
            .field("label", &CountingBehaviour::label);
        // Idle carries two behaviours of one type, told apart by label alone, so the trace shows
        // that they are called in content order.
        file("b.controller.json", R"({"type": "AnimatorController",
          "parameters": [{"name": "go", "type": "Trigger"}],
          "states": [
            {"name": "Idle", "motion": "clips/idle.json",
             "behaviours": [{"type": "AnimTestCounting", "label": "a"}, {"type": "AnimTestCounting", "label": "b"}],
             "transitions": [{"to": "Punch", "conditions": [{"parameter": "go", "mode": "If"}]}]},
            {"name": "Punch", "loop": false, "motion": "clips/punch.json",
             "behaviours": [{"type": "AnimTestCounting", "label": "p"}],
             "transitions": [{"to": "Idle", "has_exit_time": true, "exit_time": 1, "duration": 0}]}]})");
    }
    ~BehaviourTest() override { g_trace = nullptr; }
};

TEST_F(BehaviourTest, EnterAndExitInOrderWithOneCopyPerAnimator) {
    auto first = skeleton("First");
    auto second = skeleton("Second");
    auto* a = animator(first.body, "b.controller.json");
    animator(second.body, "b.controller.json");
    // Both animators enter Idle and update five times. The sixth frame, which takes the trigger,
    // leaves the count at 5: the frame that leaves a state gives it no further update.
    frames(5);
    a->set_trigger("go");
    frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"First:enter a Idle", "First:enter b Idle", "Second:enter a Idle",
                                               "Second:enter b Idle", "First:exit a Idle after 5",
                                               "First:exit b Idle after 5", "First:enter p Punch"}))
        << "the second animator's copies counted their own frames and did not leave";
    trace.clear();
    frames(42);  // 0.8 s: the punch ends, then back to Idle
    // Punch's exit, then Idle's a and b entering again. A fourth entry would mean that Second,
    // which never got the trigger, had moved.
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[0], "First:exit p Punch after 41");
    EXPECT_EQ(trace[1], "First:enter a Idle");
}

TEST_F(BehaviourTest, AnUnknownBehaviourTypeIsAContentError) {
    file("bad.controller.json", R"({"type": "AnimatorController", "states": [
      {"name": "Idle", "behaviours": [{"type": "NoSuchBehaviour"}]}]})");
    try {
        content.load_asset<eng::AnimatorController>("bad.controller.json");
        FAIL() << "loaded";
    } catch (const eng::ContentError& e) {
        // The pointer leads to the type value itself, not just to the behaviour holding it.
        EXPECT_EQ(e.pointer(), "/states/0/behaviours/0/type");
        EXPECT_NE(e.expected().find("registered state behaviour"), std::string::npos) << e.what();
    }
}

}  // namespace
