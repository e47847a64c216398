// Game content that loads but breaks a rule of the match, as the commands meet
// it: `match`, `balance` and `check` stop with exit code 1 and the content error (file,
// JSON pointer, rule) instead of crashing or playing on.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;
    std::string output;  // stdout and stderr together
};

Outcome rumble(const std::string& args) {
    const std::string line = "'" RUMBLE_BINARY "' " + args + " 2>&1";
    Outcome o;
    FILE* p = ::popen(line.c_str(), "r");
    if (!p) return o;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) o.output.append(buf, n);
    const int status = ::pclose(p);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

struct ContentRefused : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("rumble-content-refused-" + std::to_string(::getpid()));
    fs::path content = dir / "content";
    std::string said;  // the refusal every command must print

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(RUMBLE_CONTENT, content, fs::copy_options::recursive);
        // Level 0 of map 0 places its fighters on spawn points that are not there.
        const fs::path scene = content / "scenes/game.json";
        nlohmann::json g = nlohmann::json::parse(std::ifstream(scene));
        std::size_t maps = 0;
        while (g["objects"][maps]["name"] != "Maps") ++maps;
        g["objects"][maps]["children"][0]["children"][0]["components"][0]["SpawnPos"] = {nullptr, nullptr};
        std::ofstream(scene) << g.dump(1);
        said = "scenes/game.json: at /objects/" + std::to_string(maps) +
               "/children/0/children/0/components/0/SpawnPos/0: a spawn point";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string where() const { return " --content '" + content.string() + "'"; }
};

TEST_F(ContentRefused, MatchBalanceAndCheckExitOneWithTheContentError) {
    for (const std::string args :
         {"match --map 0 --level 0 --no-save --offline", "balance --map 0 --levels 0-0 --seeds 1-1", "check"}) {
        SCOPED_TRACE(args);
        const Outcome o = rumble(args + where());
        EXPECT_EQ(o.code, 1) << o.output;
        EXPECT_NE(o.output.find(said), std::string::npos) << o.output;
    }
}

}  // namespace
