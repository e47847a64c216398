// The content loader: values of every kind reach their fields, templates derive
// and are placed with overrides, references resolve in the file that wrote them,
// and bad content fails with the file, the place and what was expected.
#include <gtest/gtest.h>

#include "tests/platform/content/fixture.h"

using namespace eng;
using test::ContentFixture;
using test::Mover;
using test::Pointer;

namespace {

// Exercises the kinds of value a field can hold. The second tuning leaves out its weight to show
// that a default survives. The reference "Hand" and the child's "." are both read from the top of
// the file, so "." inside Hand means Body and not Hand itself.
const char* kBody = R"({
  "name": "Body", "tag": "Player", "layer": 3,
  "components": [
    {"type": "Mover", "speed": 2.5, "lives": 7, "brave": true, "motto": "onward",
     "offset": [1, 2, 3], "mood": "Angry", "target": "Hand",
     "tunings": [{"label": "a", "weight": 2}, {"label": "b"}],
     "palette": "palettes/warm.json"}
  ],
  "children": [
    {"name": "Hand", "position": [0, 1, 0], "rotation": [0, 90, 0], "active": false,
     "components": [{"type": "Pointer", "mover": "."}]}
  ]
})";

// The two colours use both notations, a list of numbers and a hex text. The last hex pair, 80, is
// the alpha: 128 of 255.
const char* kPalette = R"({"type": "Palette", "colors": [[1, 0, 0], "#00FF0080"]})";

}  // namespace

// Loading turns the text into a template and instantiate makes the objects from it, so a wrong
// value here can come from either stage.
TEST(ContentLoader, TemplateValuesReachTheirFieldsAndReferencesResolveBeforeAwake) {
    ContentFixture f;
    f.file("templates/body.json", kBody);
    f.file("palettes/warm.json", kPalette);
    auto t = f.content.load_template("templates/body.json");
    // The position given here is the one Body ends up with, since the template sets none for its
    // root.
    Object* body = instantiate(*t, Vec3(5, 0, 0), identity_quat());

    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->tag(), "Player");
    EXPECT_EQ(body->layer(), 3);
    EXPECT_FLOAT_EQ(body->transform().position().x, 5);
    auto* m = body->get_component<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->lives, 7);
    EXPECT_TRUE(m->brave);
    EXPECT_EQ(m->motto, "onward");
    EXPECT_EQ(m->offset, Vec3(1, 2, 3));
    EXPECT_EQ(m->mood, test::Mood::Angry);
    ASSERT_EQ(m->tunings.size(), 2u);
    EXPECT_EQ(m->tunings[1].label, "b");
    EXPECT_FLOAT_EQ(m->tunings[1].weight, 1.0f);  // the default stays where content is silent
    ASSERT_TRUE(m->palette);
    EXPECT_FLOAT_EQ(m->palette->colors[1].a, 128 / 255.0f);

    Object* hand = body->find("Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->active_self());
    EXPECT_EQ(m->target.get(), hand);
    // Mover records in awake whether its target was set. If references were resolved after awake,
    // the target would still be right above but this flag would be false.
    EXPECT_TRUE(m->target_seen_at_awake);
    EXPECT_NEAR(hand->transform().forward().x, 1.0f, 1e-5f);  // 90 degrees of yaw faces +X
    // The inactive child's component was still made and wired to its owner.
    EXPECT_EQ(hand->get_component<Pointer>()->mover.get(), m);
}

TEST(ContentLoader, EachCopyOfATemplatePointsAtItsOwnParts) {
    ContentFixture f;
    f.file("templates/body.json", kBody);
    f.file("palettes/warm.json", kPalette);
    auto t = f.content.load_template("templates/body.json");
    Object* a = instantiate(*t);
    Object* b = instantiate(*t);
    // Both copies contain an object called Hand, so a reference resolved once for the template, or
    // by searching the whole scene, would tie the copies together.
    EXPECT_EQ(a->get_component<Mover>()->target.get(), a->find("Hand"));
    EXPECT_EQ(b->get_component<Mover>()->target.get(), b->find("Hand"));
    // Both copies share one loaded asset.
    EXPECT_EQ(a->get_component<Mover>()->palette, b->get_component<Mover>()->palette);
}

TEST(ContentLoader, IdsResolveInsideEachCopyAndAtTheSceneTopTheFirstInFileOrderWins) {
    ContentFixture f;
    // The id sits two levels down, under Elbow, so finding it takes a search of the whole copy and
    // not just of the direct children.
    f.file("templates/arm.json", R"({"name": "Arm", "components": [{"type": "Mover", "target": "#hand"}],
        "children": [{"name": "Elbow", "children": [{"name": "Hand", "id": "hand"}]}]})");
    // The id "twin" appears three times: on the third root, on its child Inner and on the fourth
    // root. The third root comes first in the file and wins over both. It is also the one of the
    // three with a Mover, which the Pointer reference needs.
    f.file("scenes/s.json", R"({"name": "S", "objects": [
        {"template": "templates/arm.json", "name": "A"},
        {"template": "templates/arm.json", "name": "B"},
        {"name": "Twin", "id": "twin", "components": [{"type": "Mover"}], "children": [{"name": "Inner", "id": "twin"}]},
        {"name": "Twin", "id": "twin"},
        {"name": "Watcher", "components": [{"type": "Mover", "target": "#twin"}, {"type": "Pointer", "mover": "#twin"}]},
        {"name": "Watcher2", "components": [{"type": "Pointer", "mover": "B"}]}]})");
    build_scene(*f.content.load_scene("scenes/s.json"), f.engine.active_scene());
    Object* a = f.engine.find("A");
    Object* b = f.engine.find("B");
    EXPECT_EQ(a->get_component<Mover>()->target.get(), a->find("Elbow/Hand"));
    EXPECT_EQ(b->get_component<Mover>()->target.get(), b->find("Elbow/Hand"));
    // Two roots are named Twin, so the expected one is picked by its position in the file, index
    // 2, and not by name.
    Object* first_twin = f.engine.active_scene().roots()[2].get();
    Object* watcher = f.engine.find("Watcher");
    EXPECT_EQ(watcher->get_component<Mover>()->target.get(), first_twin);
    EXPECT_EQ(watcher->get_component<Pointer>()->mover.get(), first_twin->get_component<Mover>());
    // Here a plain name is used in place of an id. B is the name the placement gave, not the
    // template's own name, Arm.
    EXPECT_EQ(f.engine.find("Watcher2")->get_component<Pointer>()->mover.get(), b->get_component<Mover>());
}

TEST(ContentLoader, DerivedTemplatesAndPlacementsOverrideFieldsAndReferToTheirOwnFile) {
    ContentFixture f;
    f.file("templates/body.json", kBody);
    f.file("palettes/warm.json", kPalette);
    // Override keys are paths from the root of the base, with "." for the root itself. Components
    // written as an object keyed by type change fields of components that are already there.
    f.file("templates/hero.json", R"({
      "base": "templates/body.json", "name": "Hero",
      "overrides": {".": {"components": {"Mover": {"speed": 4}}}, "Hand": {"active": true}},
      "children": [{"name": "Cape"}]
    })");
    // Goal is a root of the scene and is unknown to the hero template, so P1 and P2 can find it
    // only if their overrides are resolved in the scene. One refers to it by path and the other by
    // id.
    f.file("scenes/arena.json", R"({
      "name": "Arena",
      "objects": [
        {"name": "Goal", "id": "goal"},
        {"template": "templates/hero.json", "name": "P1", "position": [1, 0, 0],
         "overrides": {".": {"components": {"Mover": {"target": "Goal", "lives": 1}}}}},
        {"template": "templates/hero.json", "name": "P2",
         "overrides": {".": {"components": {"Mover": {"target": "#goal"}}}}}
      ]
    })");
    auto data = f.content.load_scene("scenes/arena.json");
    EXPECT_EQ(data->name, "Arena");
    build_scene(*data, f.engine.active_scene());

    Object* goal = f.engine.find("Goal");
    Object* p1 = f.engine.find("P1");
    ASSERT_NE(p1, nullptr);
    // P1 gathers its values from three files: body.json gives speed 2.5 and lives 7, hero.json
    // raises the speed to 4, and the scene lowers lives to 1. Fields an override does not mention
    // keep the value from the layer below.
    auto* m1 = p1->get_component<Mover>();
    EXPECT_FLOAT_EQ(m1->speed, 4);     // from the derived template
    EXPECT_EQ(m1->lives, 1);           // from the scene
    EXPECT_EQ(m1->motto, "onward");    // from the base
    EXPECT_EQ(m1->target.get(), goal);  // written in the scene, resolved in the scene
    EXPECT_EQ(f.engine.find("P2")->get_component<Mover>()->target.get(), goal);
    // The base makes Hand inactive and the derived template turns it on, so an override reaches an
    // object's own settings as well as its components.
    EXPECT_TRUE(p1->find("Hand")->active_self());
    EXPECT_NE(p1->find("Cape"), nullptr);
    // The template's own reference still resolves inside each copy.
    EXPECT_EQ(p1->find("Hand")->get_component<Pointer>()->mover.get(), m1);
}

TEST(ContentLoader, AComponentAuthoredDisabledStillAwakesAndAnOverrideMaySwitchItOn) {
    ContentFixture f;
    // The target is there for the flag that awake records: it shows that a disabled component goes
    // through the same order, references first and then awake.
    f.file("templates/cam.json", R"({"name": "Cam", "components": [{"type": "Mover", "enabled": false, "target": "Aim"}],
        "children": [{"name": "Aim"}]})");
    f.file("scenes/s.json", R"({"name": "S", "objects": [
        {"template": "templates/cam.json", "name": "Off"},
        {"template": "templates/cam.json", "name": "On", "overrides": {".": {"components": {"Mover": {"enabled": true}}}}}]})");
    build_scene(*f.content.load_scene("scenes/s.json"), f.engine.active_scene());
    auto* off = f.engine.find("Off")->get_component<Mover>();
    EXPECT_FALSE(off->enabled());
    EXPECT_TRUE(off->target_seen_at_awake);  // awake ran, its references already set
    EXPECT_TRUE(f.engine.find("On")->get_component<Mover>()->enabled());
}

TEST(ContentLoader, ADerivedTemplateAddsComponentsToObjectsOfItsBase) {
    ContentFixture f;
    f.file("templates/body.json", kBody);
    f.file("palettes/warm.json", kPalette);
    // Components written as a list are added to the object, whereas the keyed form changes
    // existing ones. Hand has no Mover in the base, so the keyed form would be an error here.
    f.file("templates/hero.json", R"({
      "base": "templates/body.json", "name": "Hero",
      "overrides": {"Hand": {"components": [{"type": "Mover", "speed": 9, "target": "Hand"},
                                            {"type": "Pointer", "mover": "."}]}}
    })");
    Object* hero = instantiate(*f.content.load_template("templates/hero.json"));
    Object* hand = hero->find("Hand");
    ASSERT_EQ(hand->components().size(), 3u) << "the base's Pointer and the two added";
    auto movers = hand->get_components<Mover>();
    ASSERT_EQ(movers.size(), 1u);
    EXPECT_FLOAT_EQ(movers[0]->speed, 9);
    EXPECT_EQ(movers[0]->motto, "") << "an added component starts from its defaults, not the base's";
    // Paths in the added components are read from the derived file's top.
    EXPECT_EQ(movers[0]->target.get(), hand);
    // Index 1 is the added Pointer, as the one from the base comes first. Its "." means the top of
    // the derived file, so it points at the Mover of Hero and not at the one beside it on Hand.
    EXPECT_EQ(hand->get_components<Pointer>()[1]->mover.get(), hero->get_component<Mover>());
    // The base template is untouched.
    Object* plain = instantiate(*f.content.load_template("templates/body.json"));
    // The base was loaded on the way to Hero, so additions written into that shared template would
    // show up here as three components.
    EXPECT_EQ(plain->find("Hand")->components().size(), 1u);
}

// The pointer field is a JSON pointer to the offending value, and an empty one means the file as a
// whole. The error_file field differs from file when the fault lies in something the loaded file
// pulls in, such as a palette or a base.
struct BrokenCase {
    const char* what;
    const char* file;     // the file loaded (scenes/s.json or templates/t.json)
    const char* text;
    const char* error_file;
    const char* pointer;
    const char* expected;  // a piece of the message
};

// GoogleTest finds this by argument lookup and prints the case's description in place of the raw
// bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

class ContentErrors : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ContentErrors, NameTheFileThePlaceAndWhatWasExpectedAndLoadNothing) {
    const BrokenCase& c = GetParam();
    ContentFixture f;
    f.file("templates/body.json", kBody);
    f.file("palettes/warm.json", kPalette);
    // The second number of the first colour is a text, so the error belongs at /colors/0/1 in this
    // file and not at the palette field that names it.
    f.file("palettes/bad.json", R"({"type": "Palette", "colors": [[1, "x", 0]]})");
    // A template based on loop_a goes on to loop_b, whose base is loop_a again. The error is
    // reported at that second mention, in loop_b.json at /base, where the circle closes.
    f.file("templates/loop_a.json", R"({"base": "templates/loop_b.json"})");
    f.file("templates/loop_b.json", R"({"base": "templates/loop_a.json"})");
    f.file(c.file, c.text);
    // Taken after the files are registered and before anything is built, so a single object left
    // behind by a failed build changes the count.
    std::size_t objects_before = f.engine.object_count();
    try {
        // rfind with a start of 0 can match only at the front, which makes it a test for the
        // folder prefix.
        if (std::string(c.file).rfind("scenes/", 0) == 0)
            build_scene(*f.content.load_scene(c.file), f.engine.active_scene());
        else
            instantiate(*f.content.load_template(c.file));
        // FAIL returns from the test at once, so a case that loads by mistake does not reach the
        // checks below.
        FAIL() << c.what << ": loaded without an error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), c.error_file) << c.what << ": " << e.what();
        EXPECT_EQ(e.pointer(), c.pointer) << c.what << ": " << e.what();
        // Just a piece of the message is compared, so the rest of the wording can change without
        // touching the table.
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
    }
    EXPECT_EQ(f.engine.object_count(), objects_before) << c.what << ": something was half-loaded";
    // Loading again fails the same way: nothing of the failed file was kept.
    EXPECT_THROW(f.content.load_template(c.file), ContentError);
}

// Cases run from the syntax of a file through keys, field values and references to whole files and
// overrides. In the case with a bad second root, A is valid and B asks for layer 40, above the
// limit of 31, so the unchanged object count shows that B was checked before A was made.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentErrors,
    ::testing::Values(
        BrokenCase{"bad JSON", "templates/t.json", R"({"name": "A",)", "templates/t.json", "", "valid JSON"},
        BrokenCase{"not an object", "templates/t.json", "[1, 2]", "templates/t.json", "", "an object entry"},
        BrokenCase{"unknown key", "templates/t.json", R"({"name": "A", "colour": 1})", "templates/t.json",
                   "/colour", "a key of an object entry"},
        BrokenCase{"no name", "templates/t.json", R"({"tag": "A"})", "templates/t.json", "", "a \"name\""},
        BrokenCase{"unknown component", "templates/t.json", R"({"name": "A", "components": [{"type": "Mover2"}]})",
                   "templates/t.json", "/components/0/type", "a registered component type"},
        BrokenCase{"unknown field", "templates/t.json",
                   R"({"name": "A", "components": [{"type": "Mover", "sped": 1}]})", "templates/t.json",
                   "/components/0/sped", "a field of Mover"},
        BrokenCase{"wrong type", "templates/t.json",
                   R"({"name": "A", "components": [{"type": "Mover", "speed": "fast"}]})", "templates/t.json",
                   "/components/0/speed", "expected a number, found \"fast\""},
        BrokenCase{"enabled not a bool", "templates/t.json",
                   R"({"name": "A", "components": [{"type": "Mover", "enabled": "no"}]})", "templates/t.json",
                   "/components/0/enabled", "true or false"},
        BrokenCase{"int out of range", "templates/t.json",
                   R"({"name": "A", "components": [{"type": "Mover", "lives": 1e12}]})", "templates/t.json",
                   "/components/0/lives", "a whole number"},
        BrokenCase{"unknown enum name", "templates/t.json",
                   R"({"name": "A", "components": [{"type": "Mover", "mood": "Sleepy"}]})", "templates/t.json",
                   "/components/0/mood", "one of \"Calm\" \"Angry\""},
        BrokenCase{"record field wrong", "templates/t.json",
                   R"({"name": "A", "components": [{"type": "Mover", "tunings": [{"label": 3}]}]})",
                   "templates/t.json", "/components/0/tunings/0/label", "a text"},
        BrokenCase{"broken object reference", "templates/t.json",
                   R"({"name": "A", "components": [{"type": "Mover", "target": "Nope"}]})", "templates/t.json",
                   "/components/0/target", "nothing at \"Nope\""},
        BrokenCase{"reference to a component that is not there", "templates/t.json",
                   R"({"name": "A", "components": [{"type": "Pointer", "mover": "."}]})", "templates/t.json",
                   "/components/0/mover", "an object with a Mover"},
        BrokenCase{"missing asset", "templates/t.json",
                   R"({"name": "A", "components": [{"type": "Mover", "palette": "palettes/none.json"}]})",
                   "templates/t.json", "/components/0/palette", "missing or unreadable"},
        BrokenCase{"error inside an asset names the asset", "templates/t.json",
                   R"({"name": "A", "components": [{"type": "Mover", "palette": "palettes/bad.json"}]})",
                   "palettes/bad.json", "/colors/0/1", "a number"},
        BrokenCase{"missing template", "scenes/s.json",
                   R"({"name": "S", "objects": [{"template": "templates/none.json"}]})", "scenes/s.json",
                   "/objects/0/template", "missing or unreadable"},
        BrokenCase{"template cycle", "templates/t.json", R"({"base": "templates/loop_a.json"})",
                   "templates/loop_b.json", "/base", "does not include itself"},
        BrokenCase{"override of a missing object", "scenes/s.json",
                   R"({"name": "S", "objects": [{"template": "templates/body.json", "overrides": {"Foot": {}}}]})",
                   "scenes/s.json", "/objects/0/overrides/Foot", "nothing at \"Foot\""},
        BrokenCase{"override of a missing component", "scenes/s.json",
                   R"({"name": "S", "objects": [{"template": "templates/body.json",
                       "overrides": {"Hand": {"components": {"Mover": {"speed": 1}}}}}]})",
                   "scenes/s.json", "/objects/0/overrides/Hand/components/Mover", "has no Mover"},
        BrokenCase{"scene reference to a missing root", "scenes/s.json",
                   R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Mover", "target": "B"}]}]})",
                   "scenes/s.json", "/objects/0/components/0/target", "nothing at \"B\""},
        BrokenCase{"second root bad: nothing of the first is made", "scenes/s.json",
                   R"({"name": "S", "objects": [{"name": "A"}, {"name": "B", "layer": 40}]})", "scenes/s.json",
                   "/objects/1/layer", "0..31"},
        BrokenCase{"path out of the content folder", "scenes/s.json",
                   R"({"name": "S", "objects": [{"template": "../secret.json"}]})", "scenes/s.json",
                   "/objects/0/template", "stays inside the content folder"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them to
        // be unique, so descriptions must still differ after the replacement. The cast is there
        // because isalnum is undefined for negative char values.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(ContentLoader, AnAssetCachedAsOneTypeIsNotHandedOutAsAnother) {
    ContentFixture f;
    f.file("palettes/warm.json", kPalette);
    // This first load fills the cache, so the request below meets an entry that already holds a
    // Palette. Returning it as a Tuning would read the memory of one type as another.
    ASSERT_TRUE(f.content.load_asset<test::Palette>("palettes/warm.json"));
    // The same file asked for as another asset type: refused, cached or not.
    try {
        f.content.load_asset<test::Tuning>("palettes/warm.json");
        FAIL() << "a Palette was handed out as another type";
    } catch (const ContentError& e) {
        // The error points at the "type" key of the file, since that is the value that disagrees
        // with the type asked for.
        EXPECT_EQ(e.pointer(), "/type") << e.what();
    }
}

TEST(ContentLoader, SceneJobReportsGrowingProgressOverSmallSteps) {
    ContentFixture f;
    // Builds 20 entries named O0 to O19, with a comma before each one except the first so that the
    // list stays valid JSON.
    std::string objects;
    for (int i = 0; i < 20; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
                   R"(", "components": [{"type": "Mover", "speed": )" + std::to_string(i) + "}]}";
    f.file("scenes/many.json", R"({"name": "Many", "objects": [)" + objects + "]}");
    SceneJob job(f.content, "scenes/many.json");
    float last = 0;
    int steps = 0;
    // step returns true once the job is done, so the finishing call is not counted and the body
    // sees unfinished states only. Progress may stand still between two steps, but it must not
    // fall back or reach 1 early.
    while (!job.step(4)) {
        float p = job.progress();
        EXPECT_GE(p, last);
        EXPECT_LT(p, 1.0f);
        last = p;
        ++steps;
    }
    // At least six calls must return unfinished. A job that did its work in one go would pass the
    // progress checks but fail here.
    EXPECT_GT(steps, 5);
    EXPECT_FLOAT_EQ(job.progress(), 1.0f);
    // The result is scene data that has not been built yet: the count comes from the loaded file,
    // and no build_scene call is needed to get it.
    EXPECT_EQ(job.result()->object_count(), 20u);
}
