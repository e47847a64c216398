// What a fighter shows of its side: its shirt (chest and hips) and a disc
// under its feet in its team's colour, the player's fighter a white ring round
// its disc, a neutral fighter grey from head to toe until a team wins it over;
// the disc stays flat under the feet as the fighter walks, on the floor under
// its body while it is knocked out, and goes when it falls.
#include "combat/paint.h"
#include "combat/team_paint.h"
#include "platform/render/renderer.h"
#include "tests/combat/hit_fixture.h"

namespace rumble::test {
namespace {

struct TeamPaintTest : HitFixture {
    static eng::Color paint_of(const eng::Object* o) {
        auto* p = o ? o->get_component<Paint>() : nullptr;
        return p ? p->colour : eng::Color{-1, -1, -1, -1};
    }
    static TeamPaint& team_paint(const HitFighter& f) { return *f.body->get_component<TeamPaint>(); }
    static eng::Object* disc_of(const HitFighter& f) { return f.root->find("TeamDisc"); }
    static std::vector<eng::Renderer*> discs(const HitFighter& f) {
        eng::Object* d = disc_of(f);
        return d ? d->get_components<eng::Renderer>() : std::vector<eng::Renderer*>{};
    }
};

TEST_F(TeamPaintTest, ShirtAndDiscWearTheTeamTheRestTheCharacterANeutralIsGreyAllOver) {
    HitFighter me = fighters.spawn(0, true, {-2, 0, 0});
    HitFighter other = fighters.spawn(4, false, {2, 0, 0});
    me.controller->TeamNum = 1;
    other.controller->TeamNum = 0;  // neutral
    const eng::Color character = paint_of(other.root);  // as the template has it
    frames(1);
    const TeamPaint& tp = team_paint(other);
    ASSERT_GE(tp.colours.size(), 3u);
    const eng::Color grey = tp.colour_of(0), blue = tp.colour_of(1), red = tp.colour_of(2);
    ASSERT_NE(grey, blue);
    ASSERT_NE(blue, red);

    struct Case {
        const HitFighter* f;
        int team;
        eng::Color shirt, rest;
        std::size_t shapes;  // the disc, and the player's ring under it
    } cases[] = {
        {&me, 1, blue, paint_of(me.root), 2},
        {&other, 0, grey, grey, 1},       // neutral: grey all over
        {&other, 2, red, character, 1},   // won over: its character's colour comes back round the team's shirt
        {&other, 1, blue, character, 1},
        {&other, 0, grey, grey, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("team " + std::to_string(c.team) + (c.f == &me ? " (me)" : ""));
        c.f->controller->TeamNum = c.team;
        frames(1);
        for (const char* part : {"Spine", "Pelvis"}) EXPECT_EQ(paint_of(c.f->part(part)), c.shirt) << part;
        EXPECT_EQ(paint_of(c.f->root), c.rest);
        EXPECT_EQ(paint_of(c.f->part("Head")), eng::Color(-1, -1, -1, -1)) << "the head keeps the character's colour";
        auto shapes = discs(*c.f);
        ASSERT_EQ(shapes.size(), c.shapes);
        EXPECT_EQ(shapes.back()->color, c.shirt) << "the disc";
        if (c.shapes == 2) {
            EXPECT_EQ(shapes.front()->color, eng::Color(1, 1, 1, 1)) << "the player's ring";
            EXPECT_GT(shapes.front()->radius, shapes.back()->radius) << "the ring shows round the disc";
        }
    }
    EXPECT_EQ(paint_of(me.root), paint_of(fighters.spawn(0, false, {0, 0, 4}).root)) << "the character's own colour";
}

TEST_F(TeamPaintTest, TheDiscLiesFlatUnderTheFeetStaysOnTheFloorUnderAFlyingBodyAndGoesWithAFall) {
    HitFighter f = fighters.spawn(2, false, {0, 0, 0}, 0, R"({"deadTime": 0.3})");
    f.controller->TeamNum = 2;
    frames(1);
    eng::Object* disc = disc_of(f);
    ASSERT_NE(disc, nullptr);
    for (int n = 0; n < 3; ++n) {
        f.main_body->add_force({60, 0, 40}, eng::ForceMode::Impulse);  // it slides and turns about
        f.main_body->add_torque({0, 30, 0}, eng::ForceMode::Impulse);
        frames(15);
        EXPECT_TRUE(disc->active_self());
        const eng::Vec3 feet = f.body->transform().position();
        EXPECT_LT(eng::distance(disc->transform().position(), feet), 1e-4f);
        EXPECT_GT(eng::dot(disc->transform().up(), eng::kUp), 0.99999f) << "flat, however the fighter turns";
    }
    const float ground = f.body->transform().position().y;
    f.hit->Die();
    frames(1);  // limp from the next step
    f.part_body("Pelvis")->add_force({0, 150, 60}, eng::ForceMode::Impulse);  // flung up and away
    bool flew = false;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        const eng::Vec3 body = f.part_body("Pelvis")->position();  // limp, the fighter is where its pelvis is
        flew = flew || body.y > ground + 1.0f;
        ASSERT_TRUE(disc->active_self()) << "knocked out over the floor, the disc stays";
        EXPECT_NEAR(disc->transform().position().y, ground, 1e-4f) << "on the floor, not in the air with the body";
        EXPECT_NEAR(disc->transform().position().x, body.x, 1e-4f);
        EXPECT_NEAR(disc->transform().position().z, body.z, 1e-4f);
    }
    EXPECT_TRUE(flew);
    for (int i = 0; i < 400 && f.hit->IsDead(); ++i) {
        f.hit->Revive();
        frames(1);
    }
    ASSERT_FALSE(f.hit->IsDead());
    // Over an edge: the whole fighter drops below the floor it stood on.
    f.hit->Die();
    frames(1);
    f.part_body("Pelvis")->set_position(f.part_body("Pelvis")->position() - eng::Vec3(0, 5, 0));
    frames(2);
    EXPECT_FALSE(disc->active_self()) << "a fighter gone over the edge takes its disc with it";
}

}  // namespace
}  // namespace rumble::test
