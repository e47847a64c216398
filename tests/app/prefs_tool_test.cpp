// `rumble prefs`: values typed as a player would type them land as numbers or
// text, read back exactly, and a missing key is an error, not an empty answer.
// What the tool cannot do faithfully it refuses and says; what the store finds
// (a damaged file, a busy one) it prints; no key can forge a line of the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/prefs_tool.h"
#include "platform/prefs/prefs.h"
#include "tests/platform/prefs/child_process.h"
#include "tests/platform/prefs/temp_dir.h"

namespace {

struct Result {
    int code;
    std::string out, err;
};

class PrefsTool : public ::testing::Test {
protected:
    Result run(rumble::PrefsCommand c) {
        c.path = path;
        std::ostringstream out, err;
        const int code = rumble::run_prefs_command(c, out, err);
        return {code, out.str(), err.str()};
    }
    Result set(const std::string& key, const std::string& value, bool text = false) {
        return run({"set", key, value, text, {}});
    }
    Result list(bool json = false) { return run({"list", "", "", false, {}, json}); }

    TempDir dir;
    std::filesystem::path path = dir / "prefs.db";
};

TEST_F(PrefsTool, SetGetAndListRoundTrip) {
    struct Case {
        const char* key;
        const char* value;
        bool text;
        const char* listed;
    } cases[] = {
        {"TotalCoins", "120", false, "TotalCoins = 120"},
        {"Gems", "+12", false, "Gems = 12"},
        {"code", "007", true, "code = \"007\""},
        {"name", "O'Neil\"; DROP TABLE prefs; --", false, "name = \"O'Neil\\\"; DROP TABLE prefs; --\""},
        {"big", "99999999999", true, "big = \"99999999999\""},  // past an int, asked as text
    };
    for (auto& c : cases) ASSERT_EQ(set(c.key, c.value, c.text).code, 0) << c.key;
    const Result listed = list();
    ASSERT_EQ(listed.code, 0);
    EXPECT_EQ(listed.err, "");
    for (auto& c : cases) EXPECT_NE(listed.out.find(std::string(c.listed) + "\n"), std::string::npos) << listed.out;

    const Result got = run({"get", "TotalCoins", "", false, {}});
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.out, "120\n");
    EXPECT_EQ(run({"get", "totalcoins", "", false, {}}).code, 1);  // keys are exact
    EXPECT_EQ(run({"frobnicate", "", "", false, {}}).code, 2);
}

// Refused before the file is touched, with a reason: nothing stored in silence.
TEST_F(PrefsTool, RefusesWhatItCannotStoreAsAsked) {
    struct Case {
        const char* why;
        std::string key, value;
        int code;
        const char* says;
    } cases[] = {
        {"empty key", "", "5", 2, "cannot be empty"},
        {"past a 32-bit integer", "Coins", "99999999999", 2, "--text"},
        {"below a 32-bit integer", "Coins", "-2147483649", 2, "--text"},
        {"too large for the store", "Blob", std::string(eng::PrefsStore::max_entry_bytes, 'x'), 1, "more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Result r = set(c.key, c.value);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    ASSERT_EQ(set("Coins", "-2147483648").code, 0);  // the edge still fits
    EXPECT_EQ(list().out, "Coins = -2147483648\n") << "nothing else was stored";
}

TEST_F(PrefsTool, NoKeyOrValueCanForgeALineAndJsonKeepsThemExactly) {
    const std::string key = "a\nCoins = 99999\r\x01\\";
    const std::string value = "line\nbreak \"quoted\"\t\x7f";
    ASSERT_EQ(set(key, value).code, 0);
    ASSERT_EQ(set("Coins", "5").code, 0);
    const Result listed = list();
    EXPECT_EQ(listed.out, "Coins = 5\n"
                          "a\\nCoins = 99999\\r\\x01\\\\ = \"line\\nbreak \\\"quoted\\\"\\t\\x7f\"\n");

    const Result json = list(true);
    ASSERT_EQ(json.code, 0);
    const auto parsed = nlohmann::json::parse(json.out);
    EXPECT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed.at("Coins"), 5);
    EXPECT_TRUE(parsed.at("Coins").is_number_integer());
    EXPECT_EQ(parsed.at(key), value);
}

// What the store found at start reaches the person at the command line, and
// the exit code says whether the command did what it was asked.
TEST_F(PrefsTool, PrintsWhatTheStoreFoundAndFailsWhenItCouldNotDoTheJob) {
    struct Case {
        const char* action;
        int code;  // list cannot show the save that was set aside; set still stores the value
    } cases[] = {{"list", 1}, {"set", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directories(dir.path);
        std::ofstream(path) << "not a save file, but long enough to be read as one............................"
                               "..........................................................................";
        const Result r = run({c.action, "Coins", "3", false, {}});
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(path.string() + ".damaged-1"), std::string::npos) << r.err;
    }
}

TEST_F(PrefsTool, ABusyFileIsReportedAsBusy) {
    ASSERT_EQ(set("Coins", "1").code, 0);
    ChildProcess holder = ChildProcess::spawn({PREFS_PEER, "hold", path.string()});
    ASSERT_EQ(holder.read_line(20000), "locked");
    const Result r = set("Coins", "2");
    holder.close_stdin();
    EXPECT_TRUE(ChildProcess::exited_ok(holder.wait()));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("is busy"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("permissions"), std::string::npos) << r.err;
    EXPECT_EQ(run({"get", "Coins", "", false, {}}).out, "1\n");
}

}  // namespace
