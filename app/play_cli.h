#pragma once
// `rumble play`: the command line of the window (play.h does the playing).
// Its values are read by the same checks as `rumble match` reads them.
#include <string>
#include <vector>

#include "app/play.h"
#include "app/subcommand.h"

namespace rumble {

class PlayCli : public Subcommand {
public:
    explicit PlayCli(CLI::App& app);
    int run(std::ostream& out, std::ostream& err) const override;
    // What run() would play, as parsed (the tests read it).
    PlayOptions options() const;

private:
    CLI::Option *map_opt_ = nullptr, *prefs_opt_ = nullptr, *shot_at_opt_ = nullptr, *size_opt_ = nullptr,
                *clock_opt_ = nullptr;
    PlayOptions parsed_;
    std::string map_, level_ = "0", prefs_, content_, shot_at_, shot_path_, size_, seed_ = "1", script_, clock_;
    std::vector<std::string> shots_;
};

}  // namespace rumble
