// Scene switches: background loading in slices with held activation, the
// replacement at the end of the frame, survivors kept, bad scenes refused.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "tests/platform/content/fixture.h"

using namespace eng;

namespace {

// Drives a SceneManager on a running engine over scene files the fixture writes, and reads the
// outcome from the active scene, the load handle, the error log and a count of destroyed
// components. Each test boots scene 0, asks for another by its index in the build list, then steps
// the engine, since the switch comes in a step and not in the call. The destroyed count is static,
// so it is shared by every fixture in the process.
class Counter : public Component {
public:
    static inline int destroyed = 0;

protected:
    void on_destroy() override { ++destroyed; }
};

// Numbers the objects from 0, so scene_with("Launch", 3) holds Launch0, Launch1 and Launch2. Each
// has exactly one Counter, which makes the count of destroyed components a count of destroyed
// objects.
std::string scene_with(const std::string& name, int objects) {
    std::string list;
    for (int i = 0; i < objects; ++i)
        list += std::string(i ? "," : "") + R"({"name": ")" + name + std::to_string(i) +
                R"(", "components": [{"type": "Counter"}, {"type": "Mover", "speed": 1}]})";
    return R"({"name": ")" + name + R"(", "objects": [)" + list + "]}";
}

struct SceneFixture : test::ContentFixture {
    SceneManager* scenes = nullptr;
    SceneFixture() {
        reflect<Counter>(Registry::global(), "Counter");
        // The static count outlives the fixture before this one, so it has to start again from
        // zero here.
        Counter::destroyed = 0;
        // A scene's place in this list is the index the tests load by: 0 launch, 1 menu, 2 broken;
        // 7 is past the end.
        file("build.json", R"({"scenes": ["s/launch.json", "s/menu.json", "s/broken.json"]})");
        file("s/launch.json", scene_with("Launch", 3));
        // Forty objects, with the small slice set below, make the read last several frames, which
        // the progress checks rely on.
        file("s/menu.json", scene_with("Menu", 40));
        file("s/broken.json", R"({"name": "Broken", "objects": [{"name": "X", "layer": "NoSuchLayer"}]})");
        scenes = &engine.add_system<SceneManager>(engine, content, SceneManager::read_build_list(content));
        scenes->set_slice(8);
    }
};

}  // namespace

TEST(SceneManager, HeldLoadStopsAtNinetyPercentThenReplacesTheSceneWhenAllowed) {
    SceneFixture f;
    ASSERT_TRUE(f.scenes->boot(0));
    EXPECT_EQ(f.engine.active_scene().name(), "Launch");
    Object* keeper = f.engine.find("Launch0");
    f.engine.keep_across_scenes(*keeper);
    std::vector<std::string> activated;
    // Added after the boot, so the launch scene's own activation is not recorded. The root count
    // is taken inside the event: 40 shows the objects were already built, and that the kept
    // Launch0 is not among the new scene's roots.
    f.engine.scene_activated.add([&](Scene& s) { activated.push_back(s.name() + ":" + std::to_string(s.roots().size())); });

    auto load = f.scenes->load_scene_async(1);
    // Cleared before the first step, or the load could go on to switch scenes before the hold took
    // effect.
    load->allow_scene_activation = false;
    std::vector<float> seen;
    for (int frame = 0; frame < 60; ++frame) {
        f.engine.step(1.0f / 60);
        seen.push_back(load->progress());
        ASSERT_LE(load->progress(), 0.9f);
        ASSERT_FALSE(load->is_done());
    }
    EXPECT_EQ(f.engine.active_scene().name(), "Launch");
    // Spread over frames, rising, and parked at 0.9 once read.
    EXPECT_LT(seen.front(), 0.5f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    // At least four frames must end strictly between 0 and 0.9, which a load read in a single step
    // would fail.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 0.9f; }), 3);

    load->allow_scene_activation = true;
    f.engine.step(1.0f / 60);
    EXPECT_TRUE(load->is_done());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(f.engine.active_scene().name(), "Menu");
    EXPECT_EQ(f.scenes->active_index(), 1);
    EXPECT_EQ(activated, std::vector<std::string>{"Menu:40"});  // raised once, with the objects built
    EXPECT_EQ(Counter::destroyed, 2);                            // the two launch objects not kept
    EXPECT_EQ(f.engine.find("Launch0"), keeper);                 // the survivor stays
    EXPECT_EQ(f.engine.find("Launch1"), nullptr);
}

TEST(SceneManager, ABrokenOrUnknownSceneIsReportedAndTheCurrentSceneStays) {
    SceneFixture f;
    ASSERT_TRUE(f.scenes->boot(0));
    auto bad = f.scenes->load_scene_async(2);
    // An index outside the list fails inside the call, so it is checked before any step.
    auto unknown = f.scenes->load_scene_async(7);
    EXPECT_TRUE(unknown->failed());
    f.engine.run_frames(10, 1.0f / 60);
    EXPECT_TRUE(bad->failed());  // the unknown request replaced it, or it failed on its own
    EXPECT_EQ(f.engine.active_scene().name(), "Launch");
    EXPECT_FALSE(log().texts(LogChannel::Error).empty());

    // Asked for again with no other request beside it, so this failure can only come from the
    // scene's own content.
    auto bad_alone = f.scenes->load_scene_async(2);
    f.engine.run_frames(10, 1.0f / 60);
    EXPECT_TRUE(bad_alone->failed());
    EXPECT_FALSE(bad_alone->is_done());
    EXPECT_EQ(f.engine.active_scene().name(), "Launch");
    bool named = false;
    for (auto& t : log().texts(LogChannel::Error)) named = named || t.find("s/broken.json: at /objects/0/layer") != std::string::npos;
    EXPECT_TRUE(named) << "the error names the file and the place";
}

TEST(SceneManager, ImmediateLoadSwitchesAtTheEndOfTheFrame) {
    SceneFixture f;
    ASSERT_TRUE(f.scenes->boot(0));
    f.scenes->load_scene(1);
    EXPECT_EQ(f.engine.active_scene().name(), "Launch");  // not inside the call
    // One step is enough for all forty objects here, though the slice is the same as in the held
    // load.
    f.engine.step(1.0f / 60);
    EXPECT_EQ(f.engine.active_scene().name(), "Menu");
}

// The owner's check of a whole scene runs once a scene is read, once however
// long its activation is held, and a content error it throws fails the load
// with its words while the current scene stays; scenes it passes switch.
TEST(SceneManager, TheOwnersSceneCheckRunsOnceBeforeTheSwitchAndItsRefusalFailsTheLoad) {
    SceneFixture f;
    std::vector<std::string> checked;
    // Set before the boot because the boot runs the check too. The path is recorded ahead of the
    // throw, so a refused scene is listed as well.
    f.scenes->set_scene_check([&](Content&, const std::string& path) {
        checked.push_back(path);
        if (path == "s/menu.json") throw ContentError(path, "/objects/3", "a rule of the owner's");
    });
    ASSERT_TRUE(f.scenes->boot(0));
    EXPECT_EQ(checked, std::vector<std::string>{"s/launch.json"});

    auto load = f.scenes->load_scene_async(1);
    load->allow_scene_activation = false;
    // Activation stays held throughout, so the refusal must come from the read and not from the
    // switch; the frame limit ends the loop if no failure comes.
    for (int frame = 0; frame < 60 && !load->failed(); ++frame) f.engine.step(1.0f / 60);
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(f.engine.active_scene().name(), "Launch");
    EXPECT_EQ(f.scenes->last_failure(), "Scene 1 failed to load: s/menu.json: at /objects/3: a rule of the owner's");

    // Takes the place of the refusing check, so the same scene can now pass; the list is then
    // emptied to count this load alone.
    f.scenes->set_scene_check([&](Content&, const std::string& path) { checked.push_back(path); });
    checked.clear();
    load = f.scenes->load_scene_async(1);
    load->allow_scene_activation = false;
    // A check repeated on each held frame would leave dozens of entries in the list instead of
    // one.
    for (int frame = 0; frame < 60; ++frame) f.engine.step(1.0f / 60);
    load->allow_scene_activation = true;
    f.engine.step(1.0f / 60);
    EXPECT_EQ(f.engine.active_scene().name(), "Menu");
    EXPECT_EQ(checked, std::vector<std::string>{"s/menu.json"}) << "once, however long the activation was held";
}
