// The saved-data keys: numbered keys append decimal numbers with no separator,
// each key reads its own default when missing, and keys differing only in
// letter case are different keys.
#include <gtest/gtest.h>

#include "platform/prefs/prefs.h"
#include "progression/saved_keys.h"

using namespace rumble;

namespace {

// Typed keys are checked against the preference store that is installed while a test runs. One
// parameterised test takes a row per integer key and compares its text, its default and where a
// write lands; two plain tests cover letter case, text keys and defaults chosen by the reader.
// Keys are not handed a store, so each test installs a fresh one before it reads or writes.
struct KeyCase {
    saved::IntKey key;
    const char* text;
    int default_value;
};

class SavedKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    eng::PrefsStore store;
    // Declared after the store so that it is built on a live store and destroyed before it.
    eng::Installed<eng::PrefsStore> in_use{store};
};

TEST_P(SavedKeys, KeyTextAndDefaultOnAFreshStore) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(c.key.text, c.text);
    // Asked before the write below, while the store is still empty, so the next read can only give
    // the default.
    EXPECT_FALSE(c.key.exists());
    EXPECT_EQ(c.key.get(), c.default_value);
    c.key.set(7);
    // The fallback -99 is no key's default and not the value written, so a key writing under
    // another text would show up here.
    EXPECT_EQ(store.get_int(c.text, -99), 7);  // the same text reaches the store
}

// The rows are built when the suite is registered, before a fixture has installed a store, so
// making a key must not need one. A number can also fall inside the text: ItemisUnlocked(2, 12)
// gives "Item2isUnlocked12".
INSTANTIATE_TEST_SUITE_P(
    EveryNumberedAndFixedKey, SavedKeys,
    ::testing::Values(KeyCase{saved::uLevels(2), "uLevels2", 0}, KeyCase{saved::uLevels(12), "uLevels12", 0},
                      KeyCase{saved::Mode(0), "Mode0", 0}, KeyCase{saved::Chapter(3), "Chapter3", 0},
                      KeyCase{saved::Cars(11), "Cars11", 0}, KeyCase{saved::AdsToWatch(4), "AdsToWatch4", 0},
                      KeyCase{saved::ItemisUnlocked(1, 4), "Item1isUnlocked4", 0},
                      KeyCase{saved::ItemisUnlocked(2, 12), "Item2isUnlocked12", 0},
                      KeyCase{saved::Item(3, 2), "Item32", -1}, KeyCase{saved::Item(12, 0), "Item120", -1},
                      KeyCase{saved::Coins(), "Coins", 0}, KeyCase{saved::Crystals(), "Crystals", 0},
                      KeyCase{saved::firstTimeUpdate(), "firstTimeUpdate", 0},
                      KeyCase{saved::SelectedPlayer(), "SelectedPlayer", 0},
                      KeyCase{saved::FirstTime(), "FirstTime", 0}, KeyCase{saved::firstTime(), "firstTime", 0},
                      KeyCase{saved::TutorialDone(), "TutorialDone", 0}, KeyCase{saved::Xp(), "Xp", 0},
                      KeyCase{saved::hasFreeSpin(), "hasFreeSpin", 0}, KeyCase{saved::lastReward(), "lastReward", 0},
                      KeyCase{saved::SelectedAvatar(), "SelectedAvatar", 0},
                      KeyCase{saved::Quality(), "Quality", 2}, KeyCase{saved::GraphicsLevel(), "GraphicsLevel", 2},
                      KeyCase{saved::Sfx(), "Sfx", 3}, KeyCase{saved::Music(), "Music", 3},
                      KeyCase{saved::rrr(), "rrr", 0}));

TEST(SavedKeysCase, KeysThatDifferOnlyInLetterCaseAreApart) {
    eng::PrefsStore store;
    eng::Installed<eng::PrefsStore> in_use(store);
    saved::firstTime().set(2);
    // Both spellings share one store, so a lookup that ignored case would find the 2 just written.
    EXPECT_FALSE(saved::FirstTime().exists());
    EXPECT_EQ(saved::FirstTime().get(), 0);
    EXPECT_EQ(saved::firstTime().get(), 2);
}

TEST(SavedKeysCase, TextKeysAndReaderDefaults) {
    eng::PrefsStore store;
    eng::Installed<eng::PrefsStore> in_use(store);
    EXPECT_EQ(saved::PlayerName().text, "PlayerName");
    EXPECT_EQ(saved::lastFreeSpinUsed().text, "lastFreeSpinUsed");
    EXPECT_EQ(saved::lastRewardTime().text, "lastRewardTime");
    EXPECT_EQ(saved::PlayerName().get(), "");
    // The slider menu reads the sound levels with a default of its own; the
    // panel's switches are keys of their own, on when missing.
    EXPECT_EQ(saved::Music().get_or(saved::kSoundLevelDefaultSliderMenu), 2);
    // The same missing key now reads 3, so the read with default 2 stored nothing.
    EXPECT_EQ(saved::Music().get(), 3);
    EXPECT_EQ(saved::SfxOn().text, "SfxOn");
    EXPECT_EQ(saved::MusicOn().text, "MusicOn");
    EXPECT_EQ(saved::SfxOn().get(), 1);
    // The digits go through a text key and come back as the same string, with no conversion to a
    // number.
    saved::lastFreeSpinUsed().set("638500000000000000");
    EXPECT_EQ(store.get_string("lastFreeSpinUsed"), "638500000000000000");
}

}  // namespace
