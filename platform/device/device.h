#pragma once
// The device the game runs on, as the game sees it: whether the internet can be
// reached (the ad service skips its start-up without it), opening a store page
// in the browser, the game's own application identifier (the store links carry
// it), and the quality level and vertical-sync count the settings panel picks.
// Reachability is a setting; the identifier comes from the game's identity;
// the rest is plain state.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/service.h"

namespace eng {

enum class Reachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

// Hands an address to whatever shows it; false if that failed.
using UrlOpener = std::function<bool(const std::string& address)>;

// True for an address the game may open: http:// or https://, a host, and
// only printable ASCII after that (no spaces, no control characters; anything
// else must be percent-encoded).
bool is_openable_address(std::string_view address);

// Headless: writes "device: open URL <address>" on the info channel and
// opens nothing.
UrlOpener log_url_opener();
// The windowed game: runs `program` (xdg-open) with the address as its one
// argument, through fork and execvp, never a shell, and without waiting for
// the browser. False, with an error line, when the program cannot be run.
UrlOpener program_url_opener(std::string program = "xdg-open");

// The text with everything but printable ASCII written as an escape (\n,
// \t, \r, \xNN) and backslashes and quotes escaped: a refused address
// goes into the log as one line that shows what it really held.
std::string escaped_for_log(std::string_view text);

class Device {
public:
    // Starts reachable, with the log opener: nothing leaves the process until
    // the windowed game installs a real opener. The identifier is the game's
    // own (its identity hands it in), never one the engine makes up.
    explicit Device(std::string application_identifier);

    Reachability internet_reachability() const { return reachability_; }
    bool internet_reachable() const { return reachability_ != Reachability::NotReachable; }
    void set_internet_reachability(Reachability r) { reachability_ = r; }

    // Opens an http or https address; anything else (javascript:, file:, an
    // empty text) is refused with an error line and false.
    bool open_url(std::string_view address);
    void set_url_opener(UrlOpener opener) { opener_ = std::move(opener); }

    const std::string& application_identifier() const { return application_identifier_; }
    void set_application_identifier(std::string id) { application_identifier_ = std::move(id); }

    int quality_level() const { return quality_level_; }
    void set_quality_level(int level) { quality_level_ = level; }
    int vsync_count() const { return vsync_count_; }
    void set_vsync_count(int count) { vsync_count_ = count; }

private:
    Reachability reachability_ = Reachability::ReachableViaLocalAreaNetwork;
    UrlOpener opener_;
    std::string application_identifier_;
    int quality_level_ = 2;  // the level a fresh install plays at
    int vsync_count_ = 1;
};

// The device game code talks to: the one installed (Installed<Device>) by its
// owner, the game's assembly or a test fixture. With none installed it throws
// std::logic_error: a shared default would carry one run's settings into the next.
template <>
struct ServiceName<Device> {
    static constexpr std::string_view what = "device", accessor = "eng::device()",
                                      install = "make an eng::Device with the game's application identifier and "
                                                "install it with eng::Installed<eng::Device>";
};
Device& device();

}  // namespace eng
