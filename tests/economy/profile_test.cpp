// The profile: the name box offered once on the first start, names saved as
// typed (empty as "Guest", spaces kept, cut to what the box shows), the avatar
// pick held until saved, and a saved avatar the pictures do not have.
#include <gtest/gtest.h>

#include <optional>

#include "economy/avatars_sel.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "tests/economy/roster_fixture.h"

using namespace rumble;

namespace {

// Boots one small menu scene over saved preferences and checks what the profile component reads at
// start, shows on the badge and writes back on save. The badge sits outside the name box, so its
// picture and name can be read while the box is hidden. Tests put their values in the store first,
// then call open(), and from there drive the component directly. The sprite paths here must match
// those that open() registers, and the borders are listed in the same order as the avatars, so one
// index picks both.
const std::string kScene = R"({"name": "Menu", "objects": [
  {"name": "Badge", "children": [{"name": "Avatar", "components": [{"type": "Image"}]},
                                 {"name": "Name", "components": [{"type": "Text"}]}]},
  {"name": "Box", "active": false, "children": [
    {"name": "Input", "components": [{"type": "InputField"}]},
    {"name": "F0", "components": [{"type": "Image"}]}, {"name": "F1", "components": [{"type": "Image"}]},
    {"name": "F2", "components": [{"type": "Image"}]}]},
  {"name": "Profile", "components": [{"type": "AvatarsSel", "ChangenameBox": "Box",
    "Avatars": ["test-avatars/0.json", "test-avatars/1.json", "test-avatars/2.json"],
    "avatarBorders": ["Box/F0", "Box/F1", "Box/F2"], "NameInput": "Box/Input",
    "profileImage1": "Badge/Avatar", "nameText1": "Badge/Name"}]}
]})";

struct ProfileTest : ::testing::Test, test::EconomyFixture {
    void open() {
        // The pictures must exist before boot, since the scene names them by path. Their widths
        // are 10, 11 and 12, which is how badge_avatar() turns a sprite back into its index.
        for (int i = 0; i < 3; ++i)
            content.add_virtual_file("test-avatars/" + std::to_string(i) + ".json",
                                     R"({"type": "Sprite", "shape": "Circle", "size": [)" + std::to_string(10 + i) +
                                         ", 10]}");
        ASSERT_TRUE(boot({kScene}));
        frames(1);
    }
    AvatarsSel& profile() { return component<AvatarsSel>("Profile"); }
    eng::InputField& input() { return component<eng::InputField>("Box/Input"); }
    std::string badge_name() { return component<eng::Text>("Badge/Name").text; }
    // The avatar the badge shows, by its picture's width (10 + index).
    int badge_avatar() { return int(component<eng::Image>("Badge/Avatar").sprite->size.x) - 10; }
    // One letter per frame, in avatar order: G needs green at 1 and red at 0, and any other colour
    // reads as W. "WGW" therefore means avatar 1 is framed.
    std::string frames_now() {
        std::string s;
        for (int i = 0; i < 3; ++i)
            s += component<eng::Image>("Box/F" + std::to_string(i)).color.g == 1 &&
                         component<eng::Image>("Box/F" + std::to_string(i)).color.r == 0
                     ? 'G'
                     : 'W';
        return s;
    }
    // Sets the text and saves in one go, so the tests see the joint result and do not tell which
    // of the two calls shortens a name.
    void save_as(const std::string& name) {
        input().set_text(name);
        profile().SaveName();
    }
};

// An empty stored value leaves the key out of the store altogether, which is a different start
// from a stored 0.
struct FirstCase {
    std::optional<int> stored;
    bool opens;
};

// ProfileTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FirstStart : public ProfileTest, public ::testing::WithParamInterface<FirstCase> {};

TEST_P(FirstStart, TheNameBoxOpensByItselfOnlyOnTheFirstStart) {
    if (GetParam().stored) store.set_int("firstTime", *GetParam().stored);
    open();
    EXPECT_EQ(shown("Box"), GetParam().opens);
    // An opened box leaves 2 behind whatever was there (-3 becomes 2), while an unopened one
    // leaves the value alone (1 stays 1). A case without a stored value must expect opening,
    // because the other branch dereferences the optional.
    EXPECT_EQ(store.get_int("firstTime"), GetParam().opens ? 2 : *GetParam().stored);
    EXPECT_EQ(std::ranges::count(test::heard_sounds(), "Btn3Sound"), 1) << "loading selects the saved avatar";
    // The next start does not offer it again.
    at("Box").set_active(false);
    // The store outlives the scene, so this load meets the firstTime the first one left. The box
    // was hidden by hand above so that an earlier opening cannot be mistaken for a new one.
    scenes->load_scene(0);
    frames(2);
    EXPECT_FALSE(shown("Box"));
}

// The cases bracket the limit: absent, 0 and below open the box, 1 and above do not.
INSTANTIATE_TEST_SUITE_P(Cases, FirstStart,
                         ::testing::Values(FirstCase{{}, true}, FirstCase{0, true}, FirstCase{-3, true},
                                           FirstCase{2, false}, FirstCase{1, false}));

struct NameCase {
    const char* typed;
    const char* saved;
};

class Names : public ProfileTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Names, AreSavedAsTypedWithinWhatTheBoxShows) {
    store.set_int("firstTime", 2);
    open();
    save_as(GetParam().typed);
    EXPECT_EQ(store.get_string("PlayerName"), GetParam().saved);
    EXPECT_EQ(badge_name(), GetParam().saved);
}

// The limit is 16 characters, not bytes: 26 letters keep A to P, and 18 two-byte characters keep
// 16, which is 32 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Names,
    ::testing::Values(NameCase{"", "Guest"}, NameCase{"   ", "   "}, NameCase{"Rumbler", "Rumbler"},
                      NameCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
                      // Sixteen characters of two bytes each, then more: never half a character.
                      NameCase{"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                               "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
                               "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                               "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"}));

// Selecting moves the green frame at once but leaves the store at 1; SaveName() then writes the
// pick along with the name and updates the badge.
TEST_F(ProfileTest, TheAvatarPickIsHeldUntilSavedAndFramedGreen) {
    store.set_int("firstTime", 2);
    store.set_int("SelectedAvatar", 1);
    store.set_string("PlayerName", "Ann");
    open();
    EXPECT_EQ(badge_avatar(), 1);
    EXPECT_EQ(frames_now(), "WGW");
    profile().ChangeName();
    EXPECT_TRUE(shown("Box"));
    EXPECT_EQ(input().text(), "Ann") << "the box starts from the saved name";
    profile().SelectAvatar(2);
    EXPECT_EQ(frames_now(), "WWG");
    EXPECT_EQ(store.get_int("SelectedAvatar"), 1) << "not stored before Save";
    profile().SaveName();
    EXPECT_EQ(store.get_int("SelectedAvatar"), 2);
    EXPECT_EQ(badge_avatar(), 2);
}

struct AvatarCase {
    int stored;
    int shown;
};

class SavedAvatar : public ProfileTest, public ::testing::WithParamInterface<AvatarCase> {};

// With three pictures the valid indices are 0 to 2, so 3 and -1 test the values just outside each
// end. The static selectedAvatar must be corrected too, not just the picture drawn from it.
TEST_P(SavedAvatar, OutsideThePicturesReadsAsTheFirst) {
    store.set_int("firstTime", 2);
    store.set_int("SelectedAvatar", GetParam().stored);
    open();
    EXPECT_EQ(badge_avatar(), GetParam().shown);
    EXPECT_EQ(AvatarsSel::selectedAvatar, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedAvatar,
                         ::testing::Values(AvatarCase{2, 2}, AvatarCase{3, 0}, AvatarCase{-1, 0}, AvatarCase{1000, 0}));

}  // namespace
