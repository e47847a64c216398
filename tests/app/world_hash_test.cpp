// Two boots of the game one after another in one process, with the same seed,
// leave worlds with the same hash after every frame; another seed does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/game.h"
#include "platform/core/log.h"
#include "platform/physics/world_hash.h"

namespace {

std::vector<std::uint64_t> boot_and_play(std::uint64_t seed, int frames) {
    rumble::GameOptions o;
    o.seed = seed;
    o.prefs_path = std::filesystem::temp_directory_path() / ("rumble-hash-test-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(*o.prefs_path);
    std::vector<std::uint64_t> hashes;
    {
        rumble::Game game(o);
        EXPECT_TRUE(game.boot());
        for (int i = 0; i < frames; ++i) {
            game.step(o.frame_time);
            hashes.push_back(eng::world_hash(game.engine()));
        }
        game.shutdown();
    }
    std::filesystem::remove(*o.prefs_path);
    return hashes;
}

TEST(WorldHash, TwoBootsWithOneSeedGiveTheSameHashEveryFrame) {
    const auto first = boot_and_play(3, 240);  // 4 s: through the launch into the menu
    const auto second = boot_and_play(3, 240);
    EXPECT_EQ(first, second);
    EXPECT_NE(boot_and_play(4, 1).front(), first.front()) << "the seed reaches the hash";
    EXPECT_EQ(eng::hash_text(0x0123456789abcdefull), "0123456789abcdef");
}

}  // namespace
