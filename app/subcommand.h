#pragma once
// One subcommand of `rumble`: its own options class adds itself to the
// command line, keeps what was parsed, and runs when it was the one named.
// run() returns an ExitCode (exit_codes.h).
#include <CLI/CLI.hpp>
#include <ostream>

namespace rumble {

class Subcommand {
public:
    virtual ~Subcommand() = default;
    bool parsed() const { return cmd_ && cmd_->parsed(); }
    virtual int run(std::ostream& out, std::ostream& err) const = 0;

protected:
    CLI::App* cmd_ = nullptr;
};

}  // namespace rumble
