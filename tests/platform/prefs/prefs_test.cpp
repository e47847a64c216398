#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/prefs/prefs_system.h"
#include "temp_dir.h"

using namespace eng;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { log().clear(); }
    std::vector<std::string> errors() const { return log().texts(LogChannel::Error); }

    TempDir dir;
    std::filesystem::path file = dir / "prefs.db";
};

// Keys that differ only in case, look like SQL or hold odd bytes are all just
// data, and come back exactly as they went in.
TEST_F(PrefsTest, ValuesComeBackExactlyAfterReopening) {
    const std::string nul_text("a\0b", 3);
    {
        PrefsStore s;
        ASSERT_TRUE(s.open(file));
        s.set_int("Coins", 120);
        s.set_int("coins", -7);
        s.set_int("max", 2147483647);
        s.set_int("min", -2147483647 - 1);
        s.set_string("PlayerName", "Zoë \"the fist\"");
        s.set_string("'); DROP TABLE prefs; --", "x' OR '1'='1");
        s.set_string("nul", nul_text);
        s.set_string("empty", "");
        ASSERT_TRUE(s.save());
    }
    PrefsStore s;
    ASSERT_TRUE(s.open(file));
    EXPECT_EQ(s.get_int("Coins"), 120);
    EXPECT_EQ(s.get_int("coins"), -7);
    EXPECT_FALSE(s.has_key("COINS"));
    EXPECT_FALSE(s.has_key("Coins "));
    EXPECT_EQ(s.get_int("max"), 2147483647);
    EXPECT_EQ(s.get_int("min"), -2147483647 - 1);
    EXPECT_EQ(s.get_string("PlayerName"), "Zoë \"the fist\"");
    EXPECT_EQ(s.get_string("'); DROP TABLE prefs; --"), "x' OR '1'='1");
    EXPECT_EQ(s.get_string("nul"), nul_text);
    EXPECT_TRUE(s.has_key("empty"));
    EXPECT_EQ(s.get_string("empty", "default"), "");
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"'); DROP TABLE prefs; --", "Coins", "PlayerName", "coins", "empty",
                                                  "max", "min", "nul"}));
    EXPECT_TRUE(errors().empty());
}

TEST_F(PrefsTest, ReadingAKeyAsTheOtherKindGivesTheDefault) {
    PrefsStore s;
    ASSERT_TRUE(s.open(file));
    s.set_string("lastFreeSpinUsed", "638400000000000000");
    s.set_int("Xp", 5);
    EXPECT_EQ(s.get_int("lastFreeSpinUsed", 9), 9);
    EXPECT_EQ(s.get_string("Xp", "none"), "none");
    EXPECT_TRUE(s.has_key("lastFreeSpinUsed"));
    EXPECT_EQ(s.get_int("missing", 3), 3);
    EXPECT_EQ(s.get_string("missing", "d"), "d");

    // A key may change kind; the file keeps the latest.
    s.set_string("Xp", "five");
    ASSERT_TRUE(s.save());
    PrefsStore again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.get(("Xp")), std::optional<PrefsValue>(std::string("five")));
    EXPECT_EQ(again.get_int("Xp", -1), -1);
}

TEST_F(PrefsTest, WritesAreSeenAtOnceAndReachTheFileOnlyOnCommit) {
    PrefsStore writer;
    ASSERT_TRUE(writer.open(file));
    writer.set_int("Coins", 50);
    writer.set_string("Item0", "cap");
    EXPECT_EQ(writer.get_int("Coins"), 50);
    EXPECT_TRUE(writer.has_pending());
    {
        PrefsStore reader;
        ASSERT_TRUE(reader.open(file));
        EXPECT_FALSE(reader.has_key("Coins"));
    }
    ASSERT_TRUE(writer.save());
    EXPECT_FALSE(writer.has_pending());
    PrefsStore reader;
    ASSERT_TRUE(reader.open(file));
    EXPECT_EQ(reader.get_int("Coins"), 50);
    EXPECT_EQ(reader.get_string("Item0"), "cap");
}

TEST_F(PrefsTest, DeletionsReachTheFile) {
    {
        PrefsStore s;
        ASSERT_TRUE(s.open(file));
        s.set_int("a", 1);
        s.set_int("b", 2);
        s.set_int("c", 3);
        ASSERT_TRUE(s.save());
        s.delete_key("a");
        EXPECT_FALSE(s.has_key("a"));
        ASSERT_TRUE(s.save());
    }
    {
        PrefsStore s;
        ASSERT_TRUE(s.open(file));
        EXPECT_EQ(s.keys(), (std::vector<std::string>{"b", "c"}));
        // Everything goes, then new writes of the same commit stay.
        s.delete_all();
        EXPECT_TRUE(s.keys().empty());
        s.set_int("b", 20);
        s.set_int("d", 4);
        s.delete_key("d");
        ASSERT_TRUE(s.save());
    }
    PrefsStore s;
    ASSERT_TRUE(s.open(file));
    EXPECT_EQ(s.keys(), std::vector<std::string>{"b"});
    EXPECT_EQ(s.get_int("b"), 20);
}

// A full disk: the commit fails as a whole (the file keeps the last good
// state, not half of the new one), it is reported once, the writes stay
// pending, and the first commit after space comes back saves all of them.
TEST_F(PrefsTest, FailedCommitIsReportedAndKeptUntilTheNextOneLands) {
    PrefsStore s;
    ASSERT_TRUE(s.open(file));
    s.set_int("Coins", 10);
    ASSERT_TRUE(s.save());

    s.block_growth_for_tests(true);
    s.set_int("Coins", 900);
    const std::string big(2000, 'i');
    for (int i = 0; i < 100; ++i) s.set_string("Item" + std::to_string(i), big);
    EXPECT_FALSE(s.save());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("could not save"), std::string::npos) << errors()[0];
    EXPECT_TRUE(s.has_pending());
    EXPECT_EQ(s.get_int("Coins"), 900);
    EXPECT_FALSE(s.save());
    EXPECT_EQ(errors().size(), 1u) << "a run of failed commits is reported once, not every frame";
    {
        PrefsStore other;
        ASSERT_TRUE(other.open(file));
        EXPECT_EQ(other.get_int("Coins"), 10);
        EXPECT_FALSE(other.has_key("Item0"));
    }

    s.block_growth_for_tests(false);
    s.set_int("Xp", 3);  // written while the failed ones waited
    EXPECT_TRUE(s.save());
    EXPECT_FALSE(s.has_pending());
    PrefsStore other;
    ASSERT_TRUE(other.open(file));
    EXPECT_EQ(other.get_int("Coins"), 900);
    EXPECT_EQ(other.get_string("Item99"), big);
    EXPECT_EQ(other.get_int("Xp"), 3);
}

// An entry larger than the store takes is refused when it is written, not
// found out at the commit, where it would fail every commit after it.
TEST_F(PrefsTest, AnEntryTooLargeIsRefusedAtOnceAndLaterCommitsLand) {
    const std::string huge(PrefsStore::max_entry_bytes + 1, 'x');
    struct Case {
        const char* name;
        std::function<bool(PrefsStore&)> write;
    } cases[] = {
        {"value", [&](PrefsStore& s) { return s.set_string("Big", huge); }},
        {"key", [&](PrefsStore& s) { return s.set_int(huge, 1); }},
        {"key and value together",
         [&](PrefsStore& s) { return s.set_string(huge.substr(0, huge.size() / 2), huge.substr(0, huge.size() / 2 + 1)); }},
    };
    PrefsStore s;
    ASSERT_TRUE(s.open(file));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        EXPECT_FALSE(c.write(s));
        EXPECT_EQ(errors().size(), 1u);
        EXPECT_TRUE(s.keys().empty());
        EXPECT_FALSE(s.has_pending());
    }
    EXPECT_TRUE(s.set_string("Fits", huge.substr(0, PrefsStore::max_entry_bytes - 4)));
    s.set_int("Coins", 5);
    ASSERT_TRUE(s.save());
    PrefsStore again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.get_int("Coins"), 5);
    EXPECT_EQ(again.get_string("Fits").size(), PrefsStore::max_entry_bytes - 4);
    EXPECT_EQ(again.keys().size(), 2u);
}

TEST_F(PrefsTest, AStoreThatCannotOpenItsFileReportsAndKeepsWritesPending) {
    std::ofstream(dir / "not-a-folder") << "x";
    PrefsStore s;
    EXPECT_FALSE(s.open(dir / "not-a-folder" / "prefs.db"));
    ASSERT_FALSE(errors().empty());
    s.set_int("Coins", 5);
    EXPECT_EQ(s.get_int("Coins"), 5);
    EXPECT_FALSE(s.save());
    EXPECT_TRUE(s.has_pending());
}

// The save moved away and another put in its place while the game runs (a
// backup put back by hand): the next commit goes to the file now at the path,
// over its values, as another copy's commits would, and says so; the file that
// left keeps what it had. (SQLite itself would refuse every commit from then on.)
TEST_F(PrefsTest, ASaveReplacedWhileOpenTakesTheNextCommit) {
    PrefsStore s;
    ASSERT_TRUE(s.open(file));
    s.set_int("Coins", 5);
    s.set_int("Level", 2);
    ASSERT_TRUE(s.save());
    const auto moved = dir / "prefs-before.db";
    std::filesystem::rename(file, moved);
    {
        PrefsStore backup;
        ASSERT_TRUE(backup.open(file));
        backup.set_int("Coins", 40);
        backup.set_int("Gems", 7);
    }
    log().clear();
    s.set_int("Coins", 6);
    EXPECT_TRUE(s.save()) << errors().front();
    EXPECT_EQ(s.get_int("Gems"), 7) << "the file now at the path is read";
    EXPECT_FALSE(s.has_key("Level"));
    const auto warnings = log().texts(LogChannel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("was moved or replaced"), std::string::npos) << warnings[0];

    PrefsStore now, before;
    ASSERT_TRUE(now.open(file));
    EXPECT_EQ(now.get_int("Coins"), 6);
    EXPECT_EQ(now.get_int("Gems"), 7);
    ASSERT_TRUE(before.open(moved));
    EXPECT_EQ(before.get_int("Coins"), 5);
    EXPECT_EQ(before.get_int("Level"), 2);
}

TEST_F(PrefsTest, OpenCreatesMissingFolders) {
    const auto nested = dir / "a" / "b" / "prefs.db";
    {
        PrefsStore s;
        ASSERT_TRUE(s.open(nested));
        s.set_int("k", 1);
    }  // closing commits
    PrefsStore s;
    ASSERT_TRUE(s.open(nested));
    EXPECT_EQ(s.get_int("k"), 1);
}

TEST(PrefsPath, DefaultFollowsTheDataHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data", "/home/p", "/data/rumble/prefs.db"},
        {nullptr, "/home/p", "/home/p/.local/share/rumble/prefs.db"},
        {"", "/home/p", "/home/p/.local/share/rumble/prefs.db"},
        {"relative/dir", "/home/p", "/home/p/.local/share/rumble/prefs.db"},
    };
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const char* old_home = std::getenv("HOME");
    const std::string saved_xdg = old_xdg ? old_xdg : "", saved_home = old_home ? old_home : "";
    for (const Case& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(default_prefs_path("rumble"), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
    if (old_xdg)
        setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (old_home) setenv("HOME", saved_home.c_str(), 1);
}

// The folder comes from the game's identity; anything but one plain folder
// name would put the save somewhere else than under the data home.
TEST(PrefsPath, TheDataFolderMustBeOnePlainName) {
    for (const char* bad : {"", "/etc", "a/b", "..", "."})
        EXPECT_THROW(default_prefs_path(bad), std::invalid_argument) << '"' << bad << '"';
    EXPECT_NO_THROW(default_prefs_path("other-game"));
}

// The frame loop's hooks commit the store game code is using at the moments the
// save relies on, and only those.
TEST_F(PrefsTest, SystemCommitsTheCurrentStoreAtTheRightHooks) {
    struct Case {
        const char* hook;
        std::function<void(PrefsSystem&)> call;
        bool commits;
    } cases[] = {
        {"frame_end", [](PrefsSystem& p) { p.frame_end(); }, true},
        {"scene_switching", [](PrefsSystem& p) { p.scene_switching(); }, true},
        {"pause(true)", [](PrefsSystem& p) { p.pause(true); }, true},
        {"quit", [](PrefsSystem& p) { p.quit(); }, true},
        {"pause(false)", [](PrefsSystem& p) { p.pause(false); }, false},
        {"read_input", [](PrefsSystem& p) { p.read_input(); }, false},
    };
    PrefsStore store;
    ASSERT_TRUE(store.open(file));
    Installed<PrefsStore> in_use(store);
    PrefsSystem system;
    for (const Case& c : cases) {
        prefs().set_string("hook", c.hook);
        c.call(system);
        EXPECT_EQ(!store.has_pending(), c.commits) << c.hook;
        PrefsStore reader;
        ASSERT_TRUE(reader.open(file));
        EXPECT_EQ(reader.get_string("hook") == c.hook, c.commits) << c.hook;
        store.save();
    }
}

}  // namespace
