#pragma once
// `rumble run --headless`: the game booted and stepped with a fixed frame for
// some seconds of game time, every log line and scene switch printed; or for
// as long as a play script (--script) takes, its taps on an interface laid
// out over a screen of --size pixels that nobody sees.
#include <string>

#include "app/game.h"
#include "app/subcommand.h"

namespace rumble {

class RunCli : public Subcommand {
public:
    explicit RunCli(CLI::App& app);
    int run(std::ostream& out, std::ostream& err) const override;

private:
    CLI::Option *prefs_opt_ = nullptr, *script_opt_ = nullptr, *size_opt_ = nullptr, *clock_opt_ = nullptr;
    GameOptions options_;
    bool headless_ = false, print_hash_ = false;
    std::string seconds_ = "10", seed_ = "1", prefs_, content_, script_, size_, clock_;
};

}  // namespace rumble
