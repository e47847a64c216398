// Damaged save files found at start: each is moved aside under a new name,
// reported with where it went, and the game starts with an empty store that
// works. Only what SQLite itself finds damaged counts: an empty file is a new
// save.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "temp_dir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

std::string noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = char(rng() % 256);
    s[0] = '\x5a';  // a journal whose first byte is 0 is no journal at all
    return s;
}

fs::path journal_of(const fs::path& p) { return p.string() + "-journal"; }

// A save big enough for its table to span many pages.
void write_save(const fs::path& file) {
    PrefsStore s;
    ASSERT_TRUE(s.open(file));
    for (int i = 0; i < 300; ++i) s.set_string("Item" + std::to_string(i), std::string(100, char('a' + i % 26)));
    s.set_int("Coins", 1234);
    ASSERT_TRUE(s.save());
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

const Damage damages[] = {
    {"CutInHalf", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
    {"HeaderBytesFlipped",
     [](const fs::path& f) {
         std::string bytes = read_all(f);
         for (int i = 0; i < 16; ++i) bytes[std::size_t(i)] = char(~bytes[std::size_t(i)]);
         write_all(f, bytes);
     }},
    {"TablePageHeaderOverwritten",
     [](const fs::path& f) {
         std::string bytes = read_all(f);
         bytes.replace(4096, 64, noise(64, 7));
         write_all(f, bytes);
     }},
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedFileTest : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override { log().clear(); }
    TempDir dir;
    fs::path file = dir / "prefs.db";
};

TEST_P(DamagedFileTest, IsSetAsideReportedAndReplacedByAnEmptyStore) {
    write_save(file);
    GetParam().apply(file);
    const std::string damaged_bytes = read_all(file);
    log().clear();

    PrefsStore s;
    ASSERT_TRUE(s.open(file));
    EXPECT_TRUE(s.keys().empty());
    const fs::path aside = file.string() + ".damaged-1";
    EXPECT_EQ(s.damaged_copy(), aside);

    const auto errors = log().texts(LogChannel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << "the report must say where the file went: "
                                                                  << errors[0];
    // Kept exactly as found.
    EXPECT_EQ(read_all(aside), damaged_bytes);
    EXPECT_FALSE(fs::exists(journal_of(file)));

    // The fresh store is a real one.
    EXPECT_EQ(s.check_integrity(), "ok");
    s.set_int("Coins", 7);
    ASSERT_TRUE(s.save());
    s.close();
    log().clear();
    PrefsStore again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.get_int("Coins"), 7);
    EXPECT_TRUE(again.damaged_copy().empty());
    EXPECT_TRUE(log().texts(LogChannel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Prefs, DamagedFileTest, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

// Files that are not damaged, though they are not quite what the store makes:
// a file of no bytes (what SQLite makes before its first commit, and what
// another program may be in the middle of making) is a new save; one made
// before saves had an identity keeps its values and gets one.
TEST(DamagedFile, FilesThatAreOnlyUnusualAreKept) {
    struct Case {
        const char* name;
        const char* sql;  // run on the file first; nullptr: an empty file
        int coins;        // what the file holds
    } cases[] = {
        {"empty file", nullptr, 0},
        {"no identity yet",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
         "INSERT INTO prefs VALUES('Coins', 40);",
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        TempDir dir;
        const fs::path file = dir / "prefs.db";
        write_all(file, "");
        if (c.sql) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        {
            PrefsStore s;
            ASSERT_TRUE(s.open(file));
            EXPECT_TRUE(s.damaged_copy().empty());
            EXPECT_TRUE(log().texts(LogChannel::Error).empty()) << log().texts(LogChannel::Error).front();
            EXPECT_EQ(s.get_int("Coins"), c.coins);
            s.set_int("Crystals", 3);
        }
        EXPECT_FALSE(fs::exists(file.string() + ".damaged-1"));
        EXPECT_NE(read_all(file).substr(60, 4), std::string(4, '\0')) << "the file has an identity now";
        PrefsStore s;
        ASSERT_TRUE(s.open(file));
        EXPECT_EQ(s.get_int("Coins"), c.coins);
        EXPECT_EQ(s.get_int("Crystals"), 3);
        EXPECT_EQ(s.check_integrity(), "ok");
    }
}

TEST(DamagedFile, EachDamageGetsANameOfItsOwn) {
    log().clear();
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    for (int round = 1; round <= 2; ++round) {
        write_save(file);
        write_all(file, "not a database, round " + std::to_string(round));
        PrefsStore s;
        ASSERT_TRUE(s.open(file));
        EXPECT_EQ(s.damaged_copy(), fs::path(file.string() + ".damaged-" + std::to_string(round)));
    }
    EXPECT_EQ(read_all(file.string() + ".damaged-1"), "not a database, round 1");
    EXPECT_EQ(read_all(file.string() + ".damaged-2"), "not a database, round 2");
}

}  // namespace
