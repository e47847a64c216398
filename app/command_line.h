#pragma once
// The whole command line of `rumble`: every subcommand's options class on one
// CLI11 parser, and the one exit-code table (exit_codes.h) for all of them: a
// value any subcommand refuses ends with kExitRefused, never with CLI11's own
// codes, and --help with kExitDone.
#include <ostream>

namespace rumble {

int rumble_main(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace rumble
