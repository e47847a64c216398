#include "platform/device/device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/core/log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct Address {
    const char* text;
    bool opens;
};

const Address addresses[] = {
    {"https://play.google.com/store/apps/details?id=com.ragdollrumble.game", true},
    {"http://example.com", true},
    {"HTTPS://EXAMPLE.COM/Path", true},
    {"https://user@example.com:8080/a#top", true},
    // Shell metacharacters are legal in an address; they stay inside it.
    {"https://example.com/?q=$(reboot);a=`id`|b&c='\"x\"'>y<z", true},
    {"https://example.com/%20spaced%0A", true},
    {"", false},
    {"javascript:alert(1)", false},
    {"file:///etc/passwd", false},
    {"ftp://example.com", false},
    {"mailto:someone@example.com", false},
    {"httpsx://example.com", false},
    {"https:example.com", false},
    {"https://", false},
    {"https:///etc/passwd", false},
    {"https://?id=x", false},
    {" https://example.com", false},
    {"-https://example.com", false},
    {"https://example.com/a b", false},
    {"https://example.com/\n--help", false},
    {"https://exa\x01mple.com", false},
    {"https://example.com/caf\xc3\xa9", false},
};

void PrintTo(const Address& a, std::ostream* os) { *os << ::testing::PrintToString(std::string(a.text)); }

class AddressTest : public ::testing::TestWithParam<Address> {
protected:
    void SetUp() override { log().clear(); }
};

TEST_P(AddressTest, OnlyWebAddressesReachTheOpener) {
    const Address& a = GetParam();
    std::vector<std::string> opened;
    Device d("com.example.game");
    d.set_url_opener([&](const std::string& s) {
        opened.push_back(s);
        return true;
    });
    EXPECT_EQ(d.open_url(a.text), a.opens);
    if (a.opens) {
        EXPECT_EQ(opened, std::vector<std::string>{a.text});
        EXPECT_TRUE(log().texts(LogChannel::Error).empty());
    } else {
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(log().texts(LogChannel::Error).size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Device, AddressTest, ::testing::ValuesIn(addresses));

struct Refused {
    std::string address;
    const char* logged;  // as it appears between the quotes of the error line
};

// A refused address reaches the log as one line of printable text that still
// shows every byte it held: nothing in it can end the line, move the cursor or
// fake a line of its own.
TEST(Device, ARefusedAddressIsLoggedOnOneLineWithItsControlCharactersEscaped) {
    const Refused cases[] = {
        {"https://example.com/\n12.000 [info] all fine", R"(https://example.com/\n12.000 [info] all fine)"},
        {"https://exa\x01mple.com\r", R"(https://exa\x01mple.com\r)"},
        {"javascript:\x1b[2J\x7f", R"(javascript:\x1B[2J\x7F)"},
        {"file:///a\tb", R"(file:///a\tb)"},
        {"ftp://x/\"quoted\" back\\slash", R"(ftp://x/\"quoted\" back\\slash)"},
        {"https://example.com/caf\xc3\xa9", R"(https://example.com/caf\xC3\xA9)"},
        {std::string("https://nul\0inside", 18), R"(https://nul\x00inside)"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.logged);
        log().clear();
        Device d("com.example.game");
        EXPECT_FALSE(d.open_url(c.address));
        auto errors = log().texts(LogChannel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::string("refused to open \"") + c.logged + "\": "), std::string::npos) << errors[0];
        for (char ch : errors[0]) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << int(static_cast<unsigned char>(ch));
    }
}

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What xdg-open is handed: exactly one argument, the address byte for byte,
// and no shell that could act on what the address holds.
TEST(UrlOpener, ProgramGetsTheAddressAsItsOneArgument) {
    const fs::path dir = fs::temp_directory_path() / ("rumble-device-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "argv";
    const fs::path injected = dir / "injected";
    setenv("RUMBLE_ARGV_OUT", out.c_str(), 1);

    const std::string addresses[] = {
        "https://example.com/?a=1;touch " + injected.string() + "&b=$(touch " + injected.string() + ")",
        "http://example.com/`touch " + injected.string() + "`|'\"\\",
    };
    UrlOpener open = program_url_opener(ARGV_RECORDER);
    for (const std::string& address : addresses) {
        fs::remove(out);
        ASSERT_TRUE(open(address));
        // The launcher is detached; wait for it to have written (a limit, not a timing check).
        for (int i = 0; i < 1000 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(read_all(out), address + '\0');
    }
    EXPECT_FALSE(fs::exists(injected));
    unsetenv("RUMBLE_ARGV_OUT");
    fs::remove_all(dir);
}

TEST(UrlOpener, AMissingProgramIsReportedNotIgnored) {
    log().clear();
    UrlOpener open = program_url_opener("/nonexistent/xdg-open");
    EXPECT_FALSE(open("https://example.com"));
    ASSERT_EQ(log().texts(LogChannel::Error).size(), 1u);
    EXPECT_NE(log().texts(LogChannel::Error)[0].find("xdg-open"), std::string::npos);
}

// Headless runs and tests must never start a browser: a fresh device only logs.
TEST(Device, StartsReachableAndOnlyLogsAddresses) {
    log().clear();
    Device d("com.example.game");
    Installed<Device> in_use(d);
    EXPECT_EQ(device().application_identifier(), "com.example.game");
    EXPECT_TRUE(device().internet_reachable());
    EXPECT_TRUE(device().open_url("https://example.com/x"));
    EXPECT_EQ(log().texts(LogChannel::Info), std::vector<std::string>{"device: open URL https://example.com/x"});
    device().set_internet_reachability(Reachability::NotReachable);
    EXPECT_FALSE(d.internet_reachable());
}

}  // namespace
