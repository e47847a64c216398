// rumble: the game, its headless runner, its match and balance runs and the
// save-file tool. The subcommands and their exit codes are in command_line.h.
#include <cstdio>
#include <exception>
#include <iostream>

#include "app/command_line.h"
#include "app/exit_codes.h"
#include "platform/content/error.h"

int main(int argc, char** argv) {
    // Whatever escapes the game ends the command with its reason, never with
    // an abort or a silent exit code.
    try {
        return rumble::rumble_main(argc, argv, std::cout, std::cerr);
    } catch (const eng::ContentError& e) {
        std::cout.flush();
        std::fflush(stdout);
        std::fprintf(stderr, "Content error: %s\n", e.what());
    } catch (const std::exception& e) {
        std::cout.flush();
        std::fflush(stdout);
        std::fprintf(stderr, "rumble: stopped by an error: %s\n", e.what());
    } catch (...) {
        std::cout.flush();
        std::fflush(stdout);
        std::fprintf(stderr, "rumble: stopped by an unknown error\n");
    }
    return rumble::kExitFailed;
}
