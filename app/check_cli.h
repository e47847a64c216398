#pragma once
// `rumble check [--content DIR]`: every scene of the build list read as the
// game reads it and held to the game's rules, without playing anything. The
// content scripts' test and a modder editing content by hand use it to hear of
// a broken level before a match meets it.
#include <string>

#include "app/subcommand.h"

namespace rumble {

class CheckCli : public Subcommand {
public:
    explicit CheckCli(CLI::App& app);
    int run(std::ostream& out, std::ostream& err) const override;

private:
    std::string content_;
};

}  // namespace rumble
