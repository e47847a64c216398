// The level-complete panel through a small game scene: "TutorialDone" on its
// first showing, the star sequence's times and sounds, the sequences its
// animation may start by name, and the next-level button hidden where there
// is no next level (level number 9, or the map's last level).
#include <gtest/gtest.h>

#include "match/completed_panel_co.h"
#include "platform/core/registry.h"
#include "tests/support/match_fixture.h"

using namespace rumble;
using test::LevelLayout;
using test::MatchLayout;
using Lines = std::vector<std::string>;

namespace {

// Builds a match with a chosen number of levels and shows the panel by switching its object on,
// which is what starts the star sequence.
struct PanelTest : ::testing::Test, test::MatchFixture {
    // One map of default levels. How many there are matters only for the next-level button, which
    // depends on whether the played level is the last.
    void play_on(int levels_on_map, int level) {
        MatchLayout layout;
        layout.maps = {std::vector<LevelLayout>(static_cast<std::size_t>(levels_on_map))};
        play(layout, 0, level);
    }
    CompletedPanelCo& panel() { return *at("Canvas/Complete").get_component<CompletedPanelCo>(); }
    // All seven stars are watched although four are expected, so a Star4, Star5 or Star6 that came
    // on by itself would appear as an extra line.
    std::vector<std::string> stars() {
        std::vector<std::string> s;
        for (int i = 0; i < 7; ++i) s.push_back("Canvas/Complete/Star" + std::to_string(i));
        return s;
    }
};

TEST_F(PanelTest, TheStarsComeAtHalfASecondAndEverySixTenthsWithTheirVoices) {
    play_on(3, 0);
    EXPECT_FALSE(store.has_key("TutorialDone"));
    at("Canvas/Complete").set_active(true);
    // Taken after the panel is switched on, so the sound times count from the same moment as the
    // star times.
    std::uint64_t from = frame();
    EXPECT_EQ(watch(stars(), 3), (Lines{"Canvas/Complete/Star0:on@0.5", "Canvas/Complete/Star1:on@1.1",
                                        "Canvas/Complete/Star2:on@1.7", "Canvas/Complete/Star3:on@2.3"}));
    // The first three voices follow their stars by 0.1 s (0.5 gives 0.6, 1.1 gives 1.2). The
    // fourth star has another sound, heard together with it at 2.3 s.
    EXPECT_EQ(sounds_since(from), (Lines{"StarVoice@0.6", "StarVoice@1.2", "StarVoice@1.8", "StarVoice2@2.3"}));
    EXPECT_EQ(store.get_int("TutorialDone", 0), 1);
}

// One named sequence with the moments just before and at its wait, the objects it may switch on,
// and its one sound.
struct ExtraCase {
    const char* sequence;
    double before, after;  // not yet at `before` s, done at `after` s
    std::vector<std::string> may_show;  // exactly one of these shows
    const char* sound;
};
void PrintTo(const ExtraCase& c, std::ostream* os) { *os << c.sequence; }

class ExtraSequences : public PanelTest, public ::testing::WithParamInterface<ExtraCase> {};

TEST_P(ExtraSequences, StartedByNameEachShowsOneThingAndSoundsAfterItsWait) {
    const ExtraCase& c = GetParam();
    play_on(3, 0);
    at("Canvas/Complete").set_active(true);
    // The last star comes at 2.3 s, so after 3 s its sound lies before `from` and cannot mix with
    // the sequence under test.
    run_seconds(3);  // the star sequence is over
    // Counts how many of the candidates are visible. For "_starwinco7" either reward will do, but
    // both at once would give 2 and fail.
    auto count = [&] {
        int n = 0;
        for (auto& p : c.may_show) n += shown("Canvas/Complete/" + p);
        return n;
    };
    ASSERT_EQ(count(), 0);
    std::uint64_t from = frame();
    ASSERT_TRUE(eng::call_method(panel(), c.sequence));
    run_seconds(c.before);
    EXPECT_EQ(count(), 0);
    // For "_startwinco4" this runs 0.5 - 0.45 + 0.02 = 0.07 s more, which ends at 0.52 s, just
    // past the wait.
    run_seconds(c.after - c.before + 0.02);  // the frame that reaches the wait
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(sounds_since(from), Lines{std::string(c.sound) + "@" + test::SoundWatch::tenths(c.after)});
}

// The sequence's name is also the test's name, which works because it holds only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtraSequences,
    ::testing::Values(ExtraCase{"_startwinco4", 0.45, 0.5, {"Star4"}, "StarVoice2"},
                      ExtraCase{"_startwinco5", 0.75, 0.8, {"Reward"}, "StarVoice"},
                      ExtraCase{"_starwinco7", 0.95, 1.0, {"RewardA", "RewardB"}, "NextBtn"},
                      ExtraCase{"_starwinco8", 0.45, 0.5, {"Star5"}, "StarVoice"},
                      ExtraCase{"_starwinco9", 0.45, 0.5, {"Star6"}, "StarVoice"},
                      ExtraCase{"_starwinco10", 0.45, 0.5, {"Continue"}, "NextBtn"}),
    [](const auto& info) { return std::string(info.param.sequence); });

// Levels count from zero, so on a map of 3 the last one is level 2.
struct NextCase {
    int levels_on_map, level;
    bool next_shown;
};
void PrintTo(const NextCase& c, std::ostream* os) {
    *os << "level " << c.level << " of " << c.levels_on_map;
}

class NextButton : public PanelTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextButton, IsHiddenOnLevelNineAndOnTheMapsLastLevel) {
    const NextCase& c = GetParam();
    play_on(c.levels_on_map, c.level);
    at("Canvas/Complete").set_active(true);
    step(1);
    EXPECT_EQ(shown("Canvas/Complete/Next"), c.next_shown);
}

// Level 9 hides the button even on a map of 12, while its neighbours 8 and 10 show it, so the rule
// is for that number alone. On a map of 10 both rules apply at once, and on a map of 1 the first
// level is already the last.
INSTANTIATE_TEST_SUITE_P(Cases, NextButton,
                         ::testing::Values(NextCase{12, 9, false}, NextCase{12, 8, true}, NextCase{12, 10, true},
                                           NextCase{10, 9, false}, NextCase{3, 2, false}, NextCase{3, 1, true},
                                           NextCase{1, 0, false}));

}  // namespace
