// The frame's phases and what each refuses: the active scene is replaced only
// between frames or from a system's frame end, drawing changes nothing, and the
// physics room can ask whether notices are being delivered. A refusal is a
// std::logic_error that says what to do instead, and leaves the engine usable.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "tests/support/engine_test.h"

using namespace eng;
using namespace rumble::test;

namespace {

void replace_scene() { Engine::current().replace_active_scene(std::make_unique<Scene>("Next", 1)); }

// ---- replacing the scene ---------------------------------------------------------

struct FromHookCase {
    const char* name;
    Hook hook;
    bool in_sequence;  // from a sequence started by the hook: logged, not thrown
};
void PrintTo(const FromHookCase& c, std::ostream* os) { *os << c.name; }

class SceneFromHook : public EngineTestWithParam<FromHookCase> {};

TEST_P(SceneFromHook, ReplacingTheSceneFromAHookIsRefused) {
    const auto& p = GetParam();
    Recorder* r = make_inactive("A");
    if (p.in_sequence)
        r->once(p.hook, [](Recorder& self) { self.start_sequence(after(next_frame(), replace_scene)); });
    else
        r->once(p.hook, [](Recorder&) { replace_scene(); });
    std::string refusal;
    try {
        r->object().set_active(true);
        frames(2);
        destroy(&r->object());
        frames(1);
    } catch (const std::logic_error& e) {
        refusal = e.what();
    }
    if (p.in_sequence) {
        ASSERT_EQ(errors().size(), 1u);
        refusal = errors()[0];
    }
    EXPECT_NE(refusal.find("Replacing the active scene"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("ask the scene manager to load it"), std::string::npos) << refusal;
    EXPECT_EQ(engine.active_scene().name(), "Untitled");
    // The refusal unwound cleanly: the next frame and a switch between frames work.
    EXPECT_EQ(engine.phase(), Phase::Idle);
    frames(1);
    replace_scene();
    EXPECT_EQ(engine.active_scene().name(), "Next");
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneFromHook,
                         ::testing::Values(FromHookCase{"Awake", Hook::Awake, false},
                                           FromHookCase{"OnEnable", Hook::OnEnable, false},
                                           FromHookCase{"Start", Hook::Start, false},
                                           FromHookCase{"FixedUpdate", Hook::FixedUpdate, false},
                                           FromHookCase{"Update", Hook::Update, false},
                                           FromHookCase{"LateUpdate", Hook::LateUpdate, false},
                                           FromHookCase{"OnDestroy", Hook::OnDestroy, false},
                                           FromHookCase{"Sequence", Hook::Start, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A system's frame end is where a scene switch belongs; a system calling it from
// the middle of the frame, or a handler of the switch itself, is refused.
class Switcher : public System {
public:
    Phase when = Phase::FrameEnd;
    bool armed = true;
    void animate(float) override { maybe(Phase::Animation); }
    void frame_end() override { maybe(Phase::FrameEnd); }

private:
    void maybe(Phase p) {
        if (armed && when == p) {
            armed = false;
            replace_scene();
        }
    }
};

TEST_F(EngineTest, TheSceneIsReplacedFromAFrameEndButNotFromMidFrameOrFromItsOwnSwitch) {
    auto& s = engine.add_system<Switcher>();
    frames(1);
    EXPECT_EQ(engine.active_scene().name(), "Next");

    s.when = Phase::Animation;
    s.armed = true;
    engine.replace_active_scene(std::make_unique<Scene>("Before", 0));
    EXPECT_THROW(frames(1), std::logic_error);
    EXPECT_EQ(engine.active_scene().name(), "Before");

    std::string refusal;
    engine.scene_activated.add(std::function<void(Scene&)>([&](Scene& scene) {
        if (scene.name() != "Nested") return;
        try {
            replace_scene();
        } catch (const std::logic_error& e) {
            refusal = e.what();
        }
    }));
    engine.replace_active_scene(std::make_unique<Scene>("Nested", 2));
    EXPECT_EQ(engine.active_scene().name(), "Nested");
    EXPECT_NE(refusal.find("during a scene switch"), std::string::npos) << refusal;
}

// ---- drawing changes nothing ---------------------------------------------------------

struct DrawCase {
    const char* name;
    void (*change)(Engine&, Recorder& r, Object& other);
};
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class Drawer : public System {
public:
    std::function<void()> on_draw;
    void draw() override {
        if (auto f = std::exchange(on_draw, nullptr)) f();
    }
};

class DrawRefuses : public EngineTestWithParam<DrawCase> {};

TEST_P(DrawRefuses, AChangeToTheSceneWhileDrawingIsRefused) {
    Recorder* r = make("A");
    Object* other = object("B");
    auto& drawer = engine.add_system<Drawer>();
    drawer.on_draw = [&] { GetParam().change(engine, *r, *other); };
    trace.clear();
    std::string refusal;
    try {
        frames(1);
    } catch (const std::logic_error& e) {
        refusal = e.what();
    }
    EXPECT_NE(refusal.find("not allowed while drawing: drawing only reads the scene"), std::string::npos) << refusal;
    // Nothing changed: no hook ran for the refused change, the tree is as it was.
    EXPECT_EQ(trace.only({"A:on_", "A:awake"}), "");
    EXPECT_EQ(engine.object_count(), 2u);
    EXPECT_EQ(other->parent(), nullptr);
    EXPECT_TRUE(r->enabled());
    EXPECT_TRUE(r->object().active_self());
    EXPECT_FALSE(r->object().destroy_pending());
    // The same change in late_update is fine.
    r->once(Hook::LateUpdate, [&](Recorder&) { GetParam().change(engine, *r, *other); });
    EXPECT_NO_THROW(frames(1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawRefuses,
    ::testing::Values(DrawCase{"Create", [](Engine& e, Recorder&, Object&) { e.create_object("C"); }},
                      DrawCase{"DestroyObject", [](Engine&, Recorder& r, Object&) { destroy(&r.object()); }},
                      DrawCase{"DestroyComponent", [](Engine&, Recorder& r, Object&) { destroy(&r); }},
                      DrawCase{"Deactivate", [](Engine&, Recorder& r, Object&) { r.object().set_active(false); }},
                      DrawCase{"Disable", [](Engine&, Recorder& r, Object&) { r.set_enabled(false); }},
                      DrawCase{"Reparent", [](Engine&, Recorder& r, Object& o) { o.set_parent(&r.object()); }},
                      DrawCase{"AddComponent", [](Engine&, Recorder&, Object& o) { o.add_component<Recorder>(); }},
                      DrawCase{"KeepAcrossScenes", [](Engine& e, Recorder&, Object& o) { e.keep_across_scenes(o); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the phases themselves --------------------------------------------------------------

// Records the phase the engine says it is in at each of a system's calls, and
// asks the question the physics room asks before changing its world.
class PhaseProbe : public System {
public:
    explicit PhaseProbe(Trace& t) : trace(&t) {}
    Trace* trace;
    void read_input() override { note(); }
    void physics_step(float) override { note(); }
    void deliver_notices() override {
        note();
        auto& e = Engine::current();
        if (!e.in_phase(Phase::PhysicsNotices)) trace->add("not in notices");
        try {
            e.refuse_in(Phase::PhysicsNotices, "Adding a rigid body", "add it in fixed_update or update");
        } catch (const std::logic_error& err) {
            trace->add(err.what());
        }
    }
    void animate(float) override { note(); }
    void draw() override { note(); }
    void frame_end() override { note(); }

private:
    void note() { trace->add(phase_name(Engine::current().phase())); }
};

TEST_F(EngineTest, EachPartOfTheFrameKnowsItsPhase) {
    engine.add_system<PhaseProbe>(trace);
    Recorder* r = make("A");
    r->record_only({});
    trace.clear();
    auto phase_now = [this](Recorder&) { trace.add(phase_name(engine.phase())); };
    for (Hook h : {Hook::Start, Hook::FixedUpdate, Hook::Update, Hook::LateUpdate}) r->on(h, phase_now);
    EXPECT_EQ(engine.phase(), Phase::Idle);
    frames(1);
    EXPECT_EQ(trace.joined(),
              "while reading input in fixed_update in fixed_update during the physics step "
              "while physics notices are delivered "
              "Adding a rigid body is not allowed while physics notices are delivered: add it in fixed_update or update. "
              "in update during animation in late_update while drawing in a system's frame end");
    EXPECT_EQ(engine.phase(), Phase::Idle);
    EXPECT_NO_THROW(engine.refuse_in(Phase::PhysicsNotices, "Adding a rigid body", "later"));
}

// A frame is stepped by the loop alone: a hook that steps the engine again would
// run a frame inside a frame.
TEST_F(EngineTest, AFrameIsNotSteppedFromInsideAFrame) {
    Recorder* r = make("A");
    r->once(Hook::Update, [this](Recorder&) { engine.step(kFrame); });
    try {
        frames(1);
        ADD_FAILURE() << "the nested step ran";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Stepping the engine is not allowed in update"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(frame(), 1u);
    frames(1);
    EXPECT_EQ(frame(), 2u);
}

// ---- destroy rounds ------------------------------------------------------------------

// Each one, when destroyed, puts a new one in its place and destroys that too: a
// chain that never ends by itself.
class Phoenix : public Component {
public:
    static inline bool rising = true;

protected:
    void on_destroy() override {
        if (!rising) return;
        destroy(engine().create_object("Phoenix")->add_component<Phoenix>());
    }
};

TEST_F(EngineTest, DestroyRoundsThatDoNotEndSayWhereTheyStopped) {
    Phoenix::rising = true;
    struct Settle {  // whatever fails below, the engine's teardown must end
        ~Settle() { Phoenix::rising = false; }
    } settle;
    destroy(object("Phoenix")->add_component<Phoenix>());
    frames(1);
    const auto said = errors();
    ASSERT_FALSE(said.empty());
    EXPECT_NE(said[0].find("still destroying more after 64 rounds"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("wait for the end of the next frame"), std::string::npos) << said[0];
    EXPECT_EQ(engine.component_count(), 1u);  // the one in waiting
    // The rest go on in the next frame instead of being dropped.
    Phoenix::rising = false;
    frames(1);
    EXPECT_EQ(engine.component_count(), 0u);
    EXPECT_EQ(errors().size(), said.size());
}

}  // namespace
