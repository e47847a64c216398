// One save file, several processes: copies of the game starting together on a
// file that does not exist yet, and a file another program holds locked when
// the game starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "child_process.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "temp_dir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

constexpr int peers = 8;

std::vector<std::string> files_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void save_wallet(const fs::path& file) {
    PrefsStore s;
    ASSERT_TRUE(s.open(file));
    s.set_int("Coins", 10);
    s.set_int("Crystals", 3);
    ASSERT_TRUE(s.save());
}

// Every round starts eight processes at the same moment on a file that does
// not exist yet, or on a damaged one; each writes its own keys. None may find a
// healthy file damaged, move a live journal or a file another has just made,
// fail a commit or lose another's confirmed write; a damaged file is moved
// aside once.
TEST(PrefsSharing, CopiesStartingTogetherAllSaveAndSetAsideOnlyWhatIsDamaged) {
    struct Start {
        const char* name;
        const char* bytes;  // nullptr: no file
        int set_aside;
    } starts[] = {{"no file yet", nullptr, 0}, {"a damaged file", "this is not a save file at all", 1}};
    TempDir dir;
    // RUMBLE_PREFS_SHARING_ROUNDS=N runs N rounds whatever they take (a soak
    // beside a loaded machine); by default at least 10, for at least 4 s.
    const char* asked = std::getenv("RUMBLE_PREFS_SHARING_ROUNDS");
    const int soak = asked ? std::atoi(asked) : 0;
    const auto budget = std::chrono::seconds(soak > 0 ? 0 : 4);
    const auto start = std::chrono::steady_clock::now();
    int rounds = 0;
    while (rounds < std::max(soak, 10) || std::chrono::steady_clock::now() - start < budget) {
        const Start& how = starts[rounds % 2];
        SCOPED_TRACE("round " + std::to_string(rounds) + ", " + how.name);
        const fs::path here = dir / ("round" + std::to_string(rounds));
        fs::create_directories(here);
        const fs::path file = here / "save.db";
        const fs::path trace = dir / ("round" + std::to_string(rounds) + ".trace");  // what SQLite said to the peers
        struct ShowTrace {
            const fs::path& trace;
            ~ShowTrace() {
                if (::testing::Test::HasFailure())
                    std::printf("SQLite's notes to the peers of this round:\n%s", read_all(trace).c_str());
            }
        } show_trace{trace};
        if (how.bytes) std::ofstream(file) << how.bytes;
        std::vector<ChildProcess> children;
        for (int i = 0; i < peers; ++i)
            children.push_back(ChildProcess::spawn({PREFS_PEER, "write", file.string(), std::to_string(i)},
                                                   {"PREFS_PEER_TRACE=" + trace.string()}));
        for (auto& c : children) ASSERT_GT(c.pid, 0);
        for (auto& c : children) c.close_stdin();  // all go at once
        std::vector<bool> confirmed;
        int moved = 0;
        for (auto& c : children) {
            std::string line = c.read_line(20000);
            if (line == "aside") {
                ++moved;
                line = c.read_line(20000);
            }
            confirmed.push_back(line == "ok");
            const int status = c.wait();
            EXPECT_TRUE(ChildProcess::exited_ok(status))
                << "peer " << confirmed.size() - 1 << " exit status " << status << " (its reasons are above)";
        }
        EXPECT_EQ(moved, how.set_aside);
        std::vector<std::string> expected = {"save.db"};
        if (how.set_aside) expected.push_back("save.db.damaged-1");
        EXPECT_EQ(files_in(here), expected);
        log().clear();
        PrefsStore s;
        ASSERT_TRUE(s.open(file));
        EXPECT_EQ(s.check_integrity(), "ok");
        for (int i = 0; i < peers; ++i) {
            ASSERT_TRUE(confirmed[std::size_t(i)]) << "peer " << i << " never confirmed its save";
            EXPECT_EQ(s.get_int("p" + std::to_string(i), -1), i);
            EXPECT_EQ(s.get_string("name" + std::to_string(i)), "peer " + std::to_string(i));
        }
        EXPECT_TRUE(log().texts(LogChannel::Error).empty());
        if (HasFailure()) break;
        std::error_code ec;
        fs::remove_all(here, ec);
        fs::remove(trace, ec);
        ++rounds;
    }
    RecordProperty("rounds", rounds);
    std::printf("%d rounds of %d processes starting together\n", rounds, peers);
}

// One copy has opened a damaged save and not read it yet when another finds
// it damaged: SQLite finds a file's journal by the path, so were the file
// moved aside now and a new save made in its place, the first copy's read
// would take the journal of a commit in flight on the new save for a hot one
// of its own, roll it into the old file and delete it under that commit. The
// reader holds the file in place: the other copy waits with its move until
// the read is over, and every commit goes through.
TEST(PrefsSharing, ACopyReadingTheSaveKeepsItInPlaceUntilItHasRead) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    write_all(file, "this is not a save file at all");
    ChildProcess other, writer;
    bool moved_under_read = false;
    PrefsStore s;
    s.before_reading_for_tests([&] {
        if (other.pid > 0) return;  // a second look after the file was moved aside
        other = ChildProcess::spawn({PREFS_PEER, "write", file.string(), "1"});
        other.close_stdin();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!(fs::exists(file.string() + ".damaged-1") && fs::exists(file)) &&
               std::chrono::steady_clock::now() < until)
            usleep(5000);
        moved_under_read = fs::exists(file.string() + ".damaged-1");
        if (!moved_under_read) return;
        // A third copy is in the middle of a large commit on the new save.
        writer = ChildProcess::spawn({PREFS_PEER, "spilling", file.string()});
        EXPECT_EQ(writer.read_line(20000), "spilling");
        EXPECT_EQ(read_all(file.string() + "-journal").substr(0, 4), "\xd9\xd5\x05\xf9")
            << "the commit's journal is finished, as one left by a crash would be";
    });
    EXPECT_TRUE(s.open(file));
    EXPECT_FALSE(moved_under_read) << "another copy moved the file aside while this one was about to read it";
    if (writer.pid > 0) {
        writer.close_stdin();
        EXPECT_TRUE(ChildProcess::exited_ok(writer.wait())) << "the new save's commit failed (its reasons are above)";
    }
    s.set_int("p0", 0);
    EXPECT_TRUE(s.save()) << log().texts(LogChannel::Error).back();
    std::string line = other.read_line(20000);
    if (line == "aside") line = other.read_line(20000);
    EXPECT_EQ(line, "ok");
    EXPECT_TRUE(ChildProcess::exited_ok(other.wait())) << "the other copy failed (its reasons are above)";
    s.close();
    EXPECT_EQ(files_in(dir.path), (std::vector<std::string>{"save.db", "save.db.damaged-1"}));
    PrefsStore after;
    ASSERT_TRUE(after.open(file));
    EXPECT_EQ(after.get_int("p0", -1), 0);
    EXPECT_EQ(after.get_int("p1", -1), 1);
    EXPECT_EQ(after.check_integrity(), "ok");
}

// Another program holds the file locked past the busy timeout when the game
// starts: the open says so, the session's changes wait, and the first commit
// after the lock is gone opens the file and saves them. What the session wrote
// under a key the save holds was decided without it (the first-run coins over
// the real balance): the save's value stands, and the warning names the key.
TEST(PrefsSharing, AFileLockedAtStartIsOpenedAndSavedAtALaterCommit) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    save_wallet(file);
    log().clear();
    ChildProcess holder = ChildProcess::spawn({PREFS_PEER, "hold", file.string()});
    ASSERT_EQ(holder.read_line(20000), "locked");

    PrefsStore s;
    EXPECT_FALSE(s.open(file));
    EXPECT_TRUE(s.file_busy());
    ASSERT_EQ(log().texts(LogChannel::Error).size(), 1u);
    EXPECT_NE(log().texts(LogChannel::Error)[0].find("in use"), std::string::npos) << log().texts(LogChannel::Error)[0];
    s.set_int("Coins", 25);
    s.set_string("PlayerName", "Zoe");
    EXPECT_FALSE(s.save()) << "still locked";
    EXPECT_TRUE(s.has_pending());

    holder.close_stdin();
    ASSERT_TRUE(ChildProcess::exited_ok(holder.wait()));
    EXPECT_TRUE(s.save());
    EXPECT_TRUE(s.is_open());
    EXPECT_FALSE(s.has_pending());
    EXPECT_EQ(s.get_int("Crystals"), 3) << "the file's values are loaded";
    EXPECT_EQ(s.get_int("Coins"), 10) << "the save's balance stands over the one made without it";
    const auto infos = log().texts(LogChannel::Info);
    EXPECT_TRUE(std::any_of(infos.begin(), infos.end(), [&](const std::string& l) {
        return l.find("prefs: opened " + file.string() + " at attempt 3") == 0;
    })) << "the late open is reported";
    const auto warnings = log().texts(LogChannel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("(Coins)"), std::string::npos) << warnings[0];

    PrefsStore after;
    ASSERT_TRUE(after.open(file));
    EXPECT_EQ(after.get_int("Coins"), 10);
    EXPECT_EQ(after.get_int("Crystals"), 3);
    EXPECT_EQ(after.get_string("PlayerName"), "Zoe");
}

// A database tool in the middle of a change holds the write lock and has its
// journal beside the file: the game still starts with the last commit, and the
// live journal is neither judged nor moved.
TEST(PrefsSharing, AToolInTheMiddleOfAChangeDoesNotStopTheGameStarting) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    save_wallet(file);
    log().clear();
    ChildProcess tool = ChildProcess::spawn({PREFS_PEER, "writing", file.string()});
    ASSERT_EQ(tool.read_line(20000), "writing");
    ASSERT_TRUE(fs::exists(file.string() + "-journal"));
    {
        PrefsStore s;
        EXPECT_TRUE(s.open(file));
        EXPECT_FALSE(s.file_busy());
        EXPECT_EQ(s.get_int("Coins"), 10);
        EXPECT_TRUE(log().texts(LogChannel::Error).empty()) << log().texts(LogChannel::Error).front();
        EXPECT_TRUE(fs::exists(file.string() + "-journal")) << "the tool's journal stays where it is";
    }
    tool.close_stdin();
    EXPECT_TRUE(ChildProcess::exited_ok(tool.wait()));
    PrefsStore after;
    ASSERT_TRUE(after.open(file));
    EXPECT_EQ(after.get_int("Coins"), 10);
}

}  // namespace
