// Controller and clip content: broken files are refused with the place and
// what was expected, and a controller built in code is checked before it plays.
#include <gtest/gtest.h>

#include "animation_fixture.h"
#include "platform/content/error.h"

namespace {

struct ControllerContentTest : ::testing::Test, animtest::AnimationFixture {
    // Gives the text of the content error, or "(loaded)" when nothing was thrown. No expected text
    // occurs in "(loaded)", so a broken file that loads fails the caller's search and shows up in
    // its message.
    std::string load_error(const std::string& text) {
        file("broken.json", text);
        try {
            content.load_asset<eng::AnimatorController>("broken.json");
        } catch (const eng::ContentError& e) {
            return e.what();
        }
        return "(loaded)";
    }
};

TEST_F(ControllerContentTest, BrokenControllersAreRefusedWithWhereAndWhat) {
    // One parameter of each type, so a case picks the type it needs by a single letter. The text
    // ends in a comma because the case's body is pasted straight after it.
    const std::string params = R"("parameters": [{"name": "f", "type": "Float"}, {"name": "b", "type": "Bool"},
                                                 {"name": "t", "type": "Trigger"}, {"name": "i", "type": "Int"}],)";
    // The body is a fragment without outer braces, and expected is a part of the message, often
    // the tail of the path with the reason. The three mode cases pair a type with a mode it cannot
    // take: If on a Float, IfNot on a Trigger and Equals on a Float.
    struct Case {
        std::string body;
        std::string expected;
    } cases[] = {
        {R"("states": [{"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "b", "mode": "If"}]}]}])",
         "states/0/transitions/0/to: a state of this controller, found \"B\""},
        {R"("states": [{"name": "A", "transitions": [{"to": "A"}]}])", "conditions or an exit time"},
        {R"("states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "x", "mode": "If"}]}]}])",
         "conditions/0/parameter: a parameter of this controller, found \"x\""},
        {R"("states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "f", "mode": "If"}]}]}])",
         "conditions/0/mode: a mode that fits"},
        {R"("states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "t", "mode": "IfNot"}]}]}])",
         "conditions/0/mode: a mode that fits"},
        {R"("states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "f", "mode": "Equals"}]}]}])",
         "conditions/0/mode: a mode that fits"},
        {R"("states": [{"name": "A"}, {"name": "A"}])", "states/1/name: a name no other state has"},
        {R"("states": [])", "states: at least one state"},
        {R"("default_state": "Z", "states": [{"name": "A"}])", "default_state: a state of this controller"},
        {R"("states": [{"name": "A", "motion": {"blend": "1D", "parameter": "t", "children": [{"threshold": 0, "motion": "clips/idle.json"}]}}])",
         "motion/parameter: a Float, Int or Bool parameter to blend by"},
        {R"("states": [{"name": "A", "motion": {"blend": "1D", "parameter": "f", "children": [
            {"threshold": 1, "motion": "clips/idle.json"}, {"threshold": 0, "motion": "clips/walk.json"}]}}])",
         "children/1/threshold: thresholds in rising order"},
        {R"("states": [{"name": "A", "motion": {"blend": "2D", "parameter": "f", "children": [{"position": [0, 0], "motion": "clips/idle.json"}]}}])",
         "motion/parameter_y: a parameter of this controller"},
        {R"("states": [{"name": "A", "motion": {"blend": "3D"}}])", "one of \"1D\" \"2D\""},
        {R"("states": [{"name": "A", "motion": "clips/missing.json"}])", "clips/missing.json"},
        {R"("states": [{"name": "A", "speeed": 1}])", "a field of AnimatorState"},
    };
    for (auto& c : cases) {
        std::string e = load_error("{\"type\": \"AnimatorController\", " + params + c.body + "}");
        EXPECT_NE(e.find(c.expected), std::string::npos) << c.body << "\n  gave: " << e;
        // The controller's own file must be named too, even where the fault lies in a clip it
        // refers to, as with clips/missing.json.
        EXPECT_NE(e.find("broken.json"), std::string::npos) << e;
        // All cases reuse one file name, so the cache is emptied to have the next case read from
        // its own text.
        content.clear_cache();
    }
}

TEST_F(ControllerContentTest, BrokenClipsAreRefused) {
    // Keys are counted from 0 in the messages: times 0.5 then 0.2 put the blame on key 1, the
    // second one. The key at 1.5 is refused against 0..1 although that clip gives no length.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"type": "AnimationClip", "length": 0})", "a length above 0"},
        {R"({"type": "AnimationClip", "keys": [{"time": 0.5}, {"time": 0.2}]})", "key 1: a time after the key before it"},
        {R"({"type": "AnimationClip", "keys": [{"time": 1.5}]})", "key 0: a time within 0..1"},
        {R"({"type": "AnimationClip", "keys": [{"time": 0, "bones": {"Arm": {"turn": [1, 2, 3]}}}]})",
         "\"rotation\" or \"position\" of the bone"},
        {R"({"type": "AnimationClip", "events": [{"time": 0.5}]})", "event 0: the name of the method"},
    };
    for (auto& c : cases) {
        file("bad_clip.json", c.text);
        try {
            content.load_asset<eng::AnimationClip>("bad_clip.json");
            // Records the failure and goes on, where FAIL would return from the test and skip the
            // remaining cases.
            ADD_FAILURE() << "loaded " << c.text;
        } catch (const eng::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.text << "\n  gave: " << e.what();
        }
        content.clear_cache();
    }
}

// Such a controller never passes through the loader, so its mistakes can only surface once an
// animator takes it up, and they come as a logged error instead of an exception.
TEST_F(ControllerContentTest, ControllerBuiltInCodeIsCheckedBeforeItPlays) {
    auto c = std::make_shared<eng::AnimatorController>();
    c->states.push_back({});
    c->states[0].name = "A";
    c->states[0].transitions.push_back({});
    c->states[0].transitions[0].to = "Nowhere";
    // A transition needs conditions or an exit time, so this leaves the unknown target as the only
    // mistake.
    c->states[0].transitions[0].has_exit_time = true;
    auto s = skeleton();
    auto* a = s.body->add_component<eng::Animator>();
    a->controller = c;
    frames(3);
    // One error after three frames: the refusal is reported once, not on every frame.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("states/0/transitions/0/to"), std::string::npos) << errors()[0];
    // Either answer passes, so callers should not rely on which state a refused controller shows.
    EXPECT_TRUE(a->current_state_info().name == "A" || a->current_state_info().name.empty());

    c->states[0].transitions[0].to = "A";
    // The corrected controller goes in as a new object, so the test says nothing about mending a
    // refused one in place.
    auto fixed = std::make_shared<eng::AnimatorController>(*c);
    a->controller = fixed;
    // At 0.02 s a frame this is 0.9 s, hence 0.9 of a one second state. The three frames under the
    // refused controller do not count, or it would be 0.96.
    frames(45);
    EXPECT_TRUE(a->current_state_info().is_name("A"));
    EXPECT_NEAR(a->current_state_info().normalized_time, 0.9f, 1e-3) << "a state without a clip lasts one second";
    // Ten more frames reach 1.1 s, past the exit at 1, so about 0.1 is left after the restart.
    frames(10);
    EXPECT_LT(a->current_state_info().normalized_time, 0.2f) << "exit time 1 restarted it";
}

}  // namespace
