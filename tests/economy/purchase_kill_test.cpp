// A purchase killed with SIGKILL: the coins paid and the thing bought reach
// the save together or not at all, wherever the kill lands. The child
// (purchase_child.cpp) buys a character for 300 of its 500 coins, or a cap
// for 300, on a save file of its own, and kills itself at the moment asked.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/prefs.h"
#include "tests/platform/prefs/temp_dir.h"

namespace {

struct KillCase {
    const char* what;  // character or item
    const char* when;
    bool bought;  // what the save holds afterwards: both, or neither
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.what << "/" << c.when; }

int run_child(const std::string& save, const KillCase& c) {
    const pid_t pid = fork();
    if (pid == 0) {
        const char* argv[] = {PURCHASE_CHILD, save.c_str(), c.what, c.when, nullptr};
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

class PurchaseKilled : public ::testing::TestWithParam<KillCase> {};

TEST_P(PurchaseKilled, TheSaveHoldsTheCoinsAndTheItemTogetherOrNeither) {
    const KillCase& c = GetParam();
    TempDir dir;
    const std::string save = (dir / "prefs.db").string();
    {
        eng::PrefsStore seed;
        ASSERT_TRUE(seed.open(save));
        seed.set_int("Coins", 500);
        seed.set_int("firstTimeUpdate", 1);
        seed.set_int("FirstTime", 1);
        seed.set_int("Cars0", 1);
        ASSERT_TRUE(seed.save());
    }
    const int status = run_child(save, c);
    if (std::string(c.when) == "never")
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    else
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    eng::PrefsStore after;
    ASSERT_TRUE(after.open(save));
    EXPECT_TRUE(after.damaged_copy().empty());
    const std::string item = std::string(c.what) == "character" ? "Cars1" : "Item0isUnlocked0";
    EXPECT_EQ(after.get_int("Coins"), c.bought ? 200 : 500);
    EXPECT_EQ(after.get_int(item), c.bought ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseKilled,
    ::testing::Values(KillCase{"character", "coins", false}, KillCase{"character", "after", true},
                      KillCase{"character", "frame", true}, KillCase{"character", "never", true},
                      KillCase{"item", "coins", false}, KillCase{"item", "after", false},
                      KillCase{"item", "frame", true}, KillCase{"item", "never", true}),
    [](const auto& info) { return std::string(info.param.what) + "_" + info.param.when; });

}  // namespace
