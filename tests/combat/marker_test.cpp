// The team-colour marker of map 4: made at the fighter's creation on that map
// only, it floats 0.5 above the head facing the main camera and shows the
// colour of the team it is told; a neutral fighter struck joins the striker's
// team (the switch event and the coordinator's colour call that follows it).
#include "combat/enemy_collective_controller.h"
#include "combat/lookatcamera.h"
#include "platform/camera/camera.h"
#include "progression/app_controller.h"
#include "tests/combat/hit_fixture.h"

namespace rumble::test {
namespace {

struct MarkerTest : HitFixture {
    // Which of the marker's colour objects show, "-" hidden and "#" shown.
    static std::string shown(const eng::Object& marker) {
        std::string s;
        for (auto& ch : marker.children()) s += ch->active_self() ? '#' : '-';
        return s;
    }
    static eng::Object* marker_of(const HitFighter& f) {
        auto* m = f.body->get_component_in_children<lookatcamera>(true);
        return m ? &m->object() : nullptr;
    }
};

TEST_F(MarkerTest, OnlyMapFourMakesAMarkerWhichShowsTheTeamItIsToldFromTheFirstFrame) {
    for (int map : {0, 3, 4}) {
        SCOPED_TRACE("map " + std::to_string(map));
        AppController::SelectedEnvironment = map;
        HitFighter f = fighters.spawn(0, false);
        f.controller->TeamNum = 2;  // set in the frame of creation, as the coordinator does
        frames(1);
        eng::Object* m = marker_of(f);
        if (map != 4) {
            EXPECT_EQ(m, nullptr);
            f.hit->UpdateTeamColour(3);  // nothing to colour, nothing happens
        } else {
            ASSERT_NE(m, nullptr);
            EXPECT_TRUE(m->is_child_of(*f.body));
            EXPECT_EQ(shown(*m), "-#------") << "team 2 from the first frame";
            struct Colour {
                int team;
                const char* shows;
            } colours[] = {{3, "--#-----"}, {0, "--#-----"}, {9, "--#-----"}, {-1, "--#-----"}, {1, "#-------"},
                           {8, "-------#"}};
            for (const auto& c : colours) {
                f.hit->UpdateTeamColour(c.team);
                EXPECT_EQ(shown(*m), c.shows) << "team " << c.team;
            }
        }
        eng::destroy(f.root);
        frames(1);
    }
}

TEST_F(MarkerTest, TheMarkerFloatsHalfAMetreAboveTheHeadAndFacesTheMainCamera) {
    AppController::SelectedEnvironment = 4;
    eng::Object* cam = object("Main Camera");
    cam->set_tag("MainCamera");
    cam->add_component<eng::Camera>();
    cam->transform().set_position({4, 3, -6});
    HitFighter f = fighters.spawn(0, false);
    frames(1);
    eng::Object* m = marker_of(f);
    ASSERT_NE(m, nullptr);
    for (int n = 0; n < 3; ++n) {
        f.main_body->add_force({120, 0, 0}, eng::ForceMode::Impulse);  // it follows the fighter about
        frames(20);
        const eng::Vec3 head = f.part("Head")->transform().position();
        EXPECT_LT(eng::distance(m->transform().position(), head + eng::Vec3(0, 0.5f, 0)), 1e-4f);
        const eng::Vec3 to_camera = eng::normalized(cam->transform().position() - m->transform().position());
        EXPECT_GT(eng::dot(m->transform().forward(), to_camera), 0.9999f);
    }
}

TEST_F(MarkerTest, AStruckNeutralFighterCallsItsTeamSwitchAndWearsTheNewColour) {
    AppController::SelectedEnvironment = 4;
    HitFighter neutral = fighters.spawn(0, false, {0, 0, 0}, 0, R"({"isNeutral": true, "canDie": false})");
    neutral.controller->TeamNum = 0;
    std::vector<std::pair<int, int>> switches;
    // What the coordinator does with the event: the roster entry's colour.
    auto link = EnemyCollectiveController::OnTeamSwitch.connect([&](int team, int id) {
        switches.push_back({team, id});
        neutral.hit->UpdateTeamColour(team);
    });
    frames(1);
    eng::Object* m = marker_of(neutral);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(shown(*m), "--------") << "neutral: the grey of the marker itself";
    struct Strike {
        int team;
        const char* shows;
    } strikes[] = {{3, "--#-----"}, {-1, "--#-----"}, {1, "#-------"}};
    for (const auto& s : strikes) {
        ASSERT_TRUE(neutral.hit->TakeHit(neutral.part("Spine"), neutral.part("Spine")->transform().position(), {1, 0, 0},
                                         s.team));
        EXPECT_EQ(shown(*m), s.shows) << "struck by team " << s.team;
    }
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{3, 0}, {1, 0}})) << "the blades' -1 switches nobody";
    EXPECT_EQ(eng::log().texts(eng::LogChannel::Warning),
              (std::vector<std::string>{"ssssssssssssssssssTeamNum 3 sss 0", "ssssssssssssssssssTeamNum 1 sss 0"}));
    EXPECT_TRUE(neutral.hit->isNeutral) << "never cleared";
}

}  // namespace
}  // namespace rumble::test
