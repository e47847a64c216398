// A pair of gloves is switched by the right hand's glove alone: the left
// hand's follows it by number, whichever glove is put on or taken off, within
// the frame it was switched, and a follower whose leader is gone stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "frontend/wear_pair.h"
#include "tests/support/engine_test.h"

using namespace rumble;

namespace {

struct WearPairTest : test::EngineTest {
    eng::Object* right = nullptr;
    eng::Object* left = nullptr;
    WearPair* pair = nullptr;
    void SetUp() override {
        right = engine.create_object("GlovesR");
        left = engine.create_object("GlovesL");
        for (int i = 0; i < 4; ++i) {
            engine.create_object(std::to_string(i), right)->set_active(false);
            engine.create_object(std::to_string(i), left)->set_active(false);
        }
        pair = left->add_component<WearPair>();
        pair->leader = right;
    }
    // Which of the left gloves are on, as "0100".
    std::string worn_left() const {
        std::string s;
        for (auto& ch : left->children()) s += ch->active_self() ? '1' : '0';
        return s;
    }
};

TEST_F(WearPairTest, TheLeftGloveFollowsTheRightOneByNumber) {
    struct Step {
        int on, off;  // right gloves switched on and off this frame (-1: none)
        const char* left;
    };
    const Step steps[] = {
        {-1, -1, "0000"},  // nothing worn
        {2, -1, "0010"},   // glove 2 put on
        {0, 2, "1000"},    // changed for glove 0 in one frame
        {-1, 0, "0000"},   // taken off
        {3, -1, "0001"},   // the last one
    };
    for (const Step& s : steps) {
        if (s.on >= 0) right->child(static_cast<std::size_t>(s.on))->set_active(true);
        if (s.off >= 0) right->child(static_cast<std::size_t>(s.off))->set_active(false);
        frames(1);
        EXPECT_EQ(worn_left(), s.left) << "on " << s.on << " off " << s.off;
    }
    // With the right hand's gloves gone, the left keeps what it wore.
    eng::destroy(right);
    frames(2);
    EXPECT_EQ(worn_left(), "0001");
}

TEST_F(WearPairTest, AShorterLeaderSwitchesOnlyTheGlovesItHas) {
    eng::destroy(right->child(3));
    frames(1);  // gone at the frame's end
    left->child(3)->set_active(true);
    right->child(1)->set_active(true);
    frames(2);
    EXPECT_EQ(worn_left(), "0101");
}

}  // namespace
