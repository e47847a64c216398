#pragma once
// The command's exit codes, the same for every subcommand (README.md, "The
// command"): a script can tell a refused request from a failed run without
// knowing which subcommand it started.
namespace rumble {

enum ExitCode : int {
    kExitDone = 0,      // what was asked was done (a match played, whatever its outcome)
    kExitFailed = 1,    // it could not be done: a scene or the content failed, a file could not be written
    kExitRefused = 2,   // the request itself was refused before (or as soon as) it could be checked
    kExitNoWindow = 3,  // `play`: no window could be opened, or none a person could see
};

}  // namespace rumble
