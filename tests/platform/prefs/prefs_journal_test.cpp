// A journal found beside the save at start. One left by this file's own
// unfinished save is rolled back and reported; one that is not this file's (a
// backup put back, another save copied in its place, junk) is moved aside and
// reported, and the file is kept as it is. The stale journal is a real one:
// the crash child killed in the middle of a commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "child_process.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "temp_dir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

fs::path journal_of(const fs::path& p) { return p.string() + "-journal"; }

bool finished_journal(const fs::path& db) {
    static const char magic[] = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
    const std::string head = read_all(journal_of(db)).substr(0, 600);
    return head.size() > 512 && std::memcmp(head.data(), magic, 8) == 0;
}

// Runs the crash child on db and kills it while a commit's journal is
// complete: what a power cut or a crash in the middle of a save leaves.
bool kill_mid_commit(const fs::path& db) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        ChildProcess child = ChildProcess::spawn({PREFS_CRASH_CHILD, db.string(), "40"});
        if (child.read_line(20000).empty()) return false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!finished_journal(db) && std::chrono::steady_clock::now() < until) {
        }
        ::kill(child.pid, SIGKILL);
        child.wait();
        if (finished_journal(db)) return true;
    }
    return false;
}

void write_save(const fs::path& file, int coins) {
    PrefsStore s;
    ASSERT_TRUE(s.open(file));
    for (int i = 0; i < 60; ++i) s.set_string("Item" + std::to_string(i), std::string(300, char('a' + i % 26)));
    s.set_int("Coins", coins);
    ASSERT_TRUE(s.save());
}

std::string noise(std::size_t n) {
    std::mt19937 rng(11);
    std::string s(n, '\0');
    for (auto& c : s) c = char(rng() % 256);
    s[0] = '\x5a';
    return s;
}

// The bytes of a save with its change counter (and the copy SQLite checks it
// against) taken from another file's header: a different save that happens to
// be at the same count of changes.
std::string with_change_count_of(std::string bytes, const std::string& other) {
    bytes.replace(24, 4, other.substr(24, 4));
    bytes.replace(92, 4, other.substr(24, 4));
    return bytes;
}

bool any_line_has(LogChannel channel, const std::string& part) {
    const auto lines = log().texts(channel);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class StaleJournalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        const fs::path a = *dir_ / "a.db";
        write_save(a, 5);
        older_a_ = new std::string(read_all(a));
        ASSERT_TRUE(kill_mid_commit(a)) << "no kill landed in the middle of a commit";
        a_ = new std::string(read_all(a));
        a_journal_ = new std::string(read_all(journal_of(a)));
        const fs::path b = *dir_ / "b.db";
        write_save(b, 77);
        b_ = new std::string(read_all(b));
    }
    static void TearDownTestSuite() {
        delete a_;
        delete a_journal_;
        delete older_a_;
        delete b_;
        delete dir_;
    }
    void SetUp() override { log().clear(); }

    static TempDir* dir_;
    static std::string *a_, *a_journal_, *older_a_, *b_;
    TempDir here;
    fs::path file = here / "prefs.db";
};
TempDir* StaleJournalTest::dir_ = nullptr;
std::string *StaleJournalTest::a_, *StaleJournalTest::a_journal_, *StaleJournalTest::older_a_, *StaleJournalTest::b_;

TEST_F(StaleJournalTest, ItsOwnUnfinishedSaveIsRolledBackAndReported) {
    write_all(file, *a_);
    write_all(journal_of(file), *a_journal_);
    PrefsStore s;
    ASSERT_TRUE(s.open(file));
    EXPECT_TRUE(log().texts(LogChannel::Error).empty()) << log().texts(LogChannel::Error).front();
    EXPECT_TRUE(any_line_has(LogChannel::Warning, "recovered from an interrupted save in " + file.string()));
    EXPECT_FALSE(fs::exists(journal_of(file)));
    EXPECT_EQ(s.check_integrity(), "ok");
    // One whole save, the last one that finished.
    const std::string prefix = std::to_string(s.get_int("seq")) + ":";
    ASSERT_GT(s.get_int("seq"), 0);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(s.get_string("k" + std::to_string(i)).rfind(prefix, 0), 0u) << i;
}

TEST_F(StaleJournalTest, OneThatIsNotThisFilesIsMovedAsideAndTheFileKept) {
    const std::string b_same_count = with_change_count_of(*b_, *a_);
    struct Case {
        const char* name;
        const std::string* file_bytes;
        std::string journal_bytes;
        int coins;
    } cases[] = {
        {"another save in its place", b_, *a_journal_, 77},
        {"another save at the same change count", &b_same_count, *a_journal_, 77},
        {"an older copy of the same save put back", older_a_, *a_journal_, 5},
        {"junk that is no journal", b_, noise(4096), 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir where;
        const fs::path f = where / "prefs.db";
        write_all(f, *c.file_bytes);
        write_all(journal_of(f), c.journal_bytes);
        log().clear();
        PrefsStore s;
        ASSERT_TRUE(s.open(f));
        EXPECT_TRUE(s.damaged_copy().empty());
        const fs::path aside = f.string() + ".foreign-journal-1";
        const auto errors = log().texts(LogChannel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];
        EXPECT_EQ(read_all(aside), c.journal_bytes);
        EXPECT_FALSE(fs::exists(journal_of(f)));
        EXPECT_EQ(s.check_integrity(), "ok");
        EXPECT_EQ(s.get_int("Coins"), c.coins);
        EXPECT_EQ(s.get_string("Item59"), std::string(300, char('a' + 59 % 26)));
        EXPECT_FALSE(s.has_key("seq"));
        s.close();
        EXPECT_EQ(read_all(f), *c.file_bytes) << "the file is kept exactly as it was";
    }
}

}  // namespace
