// The save on a file system that lacks what the native one has, as the
// browser's: no hard links (link() answers EMLINK), no open-file-description
// locks (F_OFD_* answers EINVAL). The errors are put in through the save's
// file calls; each fallback must keep the promise the missing call kept.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "platform/prefs/prefs.h"
#include "platform/prefs/save_file.h"
#include "temp_dir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// What the browser answers, and what the test wants done first.
std::function<void(const char* to)> before_failed_link;
int link_without_hard_links(const char*, const char* to) {
    if (before_failed_link) before_failed_link(to);
    errno = EMLINK;
    return -1;
}
int fcntl_without_ofd_locks(int fd, int command, struct ::flock* lock) {
    if (command == F_OFD_SETLK || command == F_OFD_GETLK || command == F_OFD_SETLKW) {
        errno = EINVAL;
        return -1;
    }
    return ::fcntl(fd, command, lock);
}

// Puts the browser's answers in for one test.
class BrowserFileCalls : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = save_file::file_calls();
        save_file::file_calls().link = link_without_hard_links;
        save_file::file_calls().fcntl_lock = fcntl_without_ofd_locks;
    }
    void TearDown() override {
        save_file::file_calls() = saved_;
        before_failed_link = nullptr;
    }
    save_file::FileCalls saved_{};
    TempDir dir;
};

// Whether another process can take a write lock on the range SQLite and the
// store lock (from SQLite's pending byte through the file's place).
bool another_process_can_write_lock(const fs::path& file) {
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(file.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000000;
        lock.l_len = 513;
        _exit(fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// A new save is made and kept across a reopen, each commit lands, and the
// file is whole by SQLite's own check.
TEST_F(BrowserFileCalls, SaveIsMadeCommittedAndReadBack) {
    const fs::path file = dir / "prefs.db";
    {
        PrefsStore s;
        ASSERT_TRUE(s.open(file));
        s.set_int("Coins", 250);
        ASSERT_TRUE(s.save());
        s.set_string("Name", "Pip");
        ASSERT_TRUE(s.save());
        EXPECT_EQ(s.check_integrity(), "ok");
    }
    EXPECT_FALSE(fs::exists(dir / ("prefs.db.new-" + std::to_string(::getpid()))));
    PrefsStore again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.get_int("Coins"), 250);
    EXPECT_EQ(again.get_string("Name"), "Pip");
}

// Without links the new file is renamed into place, which cannot refuse a
// file already there: a save another copy put at the path meanwhile is the
// one opened, never replaced by an empty one.
TEST_F(BrowserFileCalls, SaveThatAppearedMeanwhileIsKept) {
    const fs::path file = dir / "prefs.db";
    before_failed_link = [](const char* to) {
        PrefsStore other;
        save_file::FileCalls browser = save_file::file_calls();
        save_file::file_calls().link = [](const char* from, const char* at) { return ::link(from, at); };
        ASSERT_TRUE(other.open(to));
        other.set_int("Coins", 40);
        ASSERT_TRUE(other.save());
        other.close();
        save_file::file_calls() = browser;
    };
    PrefsStore s;
    ASSERT_TRUE(s.open(file));
    EXPECT_EQ(s.get_int("Coins"), 40);
}

// The plain process locks stand in for the missing ones: while the store's
// exclusive lock is held, no other process gets the file; once it goes, one can.
TEST_F(BrowserFileCalls, ExclusiveLockStillShutsOutOtherProcesses) {
    const fs::path file = dir / "prefs.db";
    {
        PrefsStore s;
        ASSERT_TRUE(s.open(file));
        s.set_int("Coins", 1);
        ASSERT_TRUE(s.save());
    }
    {
        save_file::ExclusiveLock lock;
        std::string error;
        ASSERT_EQ(lock.acquire(file, 100, error), save_file::ExclusiveLock::Outcome::Locked) << error;
        EXPECT_TRUE(lock.holds_path(file));
        EXPECT_FALSE(another_process_can_write_lock(file));
    }
    EXPECT_TRUE(another_process_can_write_lock(file));
}
