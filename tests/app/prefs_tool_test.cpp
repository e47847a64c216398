// `rumble prefs`: values typed as a player would type them land as numbers or
// text, read back exactly, and a missing key is an error, not an empty answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/prefs_tool.h"

TEST(PrefsTool, SetGetAndListRoundTrip) {
    auto path = std::filesystem::temp_directory_path() / ("rumble-prefs-tool-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    auto run = [&](rumble::PrefsCommand c, std::string* out_text = nullptr) {
        c.path = path;
        std::ostringstream out, err;
        int code = rumble::run_prefs_command(c, out, err);
        if (out_text) *out_text = out.str();
        return code;
    };
    struct Case {
        const char* key;
        const char* value;
        bool text;
        const char* listed;
    } cases[] = {
        {"TotalCoins", "120", false, "TotalCoins = 120"},
        {"code", "007", true, "code = \"007\""},
        {"name", "O'Neil\"; DROP TABLE prefs; --", false, "name = \"O'Neil\"; DROP TABLE prefs; --\""},
        {"big", "99999999999", false, "big = \"99999999999\""},  // past an int: kept as text
    };
    for (auto& c : cases) ASSERT_EQ(run({"set", c.key, c.value, c.text, {}}), 0) << c.key;
    std::string listed;
    ASSERT_EQ(run({"list", "", "", false, {}}, &listed), 0);
    for (auto& c : cases) EXPECT_NE(listed.find(std::string(c.listed) + "\n"), std::string::npos) << listed;

    std::string got;
    EXPECT_EQ(run({"get", "TotalCoins", "", false, {}}, &got), 0);
    EXPECT_EQ(got, "120\n");
    EXPECT_EQ(run({"get", "totalcoins", "", false, {}}, &got), 1);  // keys are exact
    EXPECT_EQ(run({"frobnicate", "", "", false, {}}), 2);
    std::filesystem::remove(path);
}
