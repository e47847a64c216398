#pragma once
// `rumble prefs list|get|set`: the command line of the save-file tool
// (prefs_tool.h does the work).
#include <string>

#include "app/prefs_tool.h"
#include "app/subcommand.h"

namespace rumble {

class PrefsCli : public Subcommand {
public:
    explicit PrefsCli(CLI::App& app);
    int run(std::ostream& out, std::ostream& err) const override;

private:
    CLI::Option* path_opt_ = nullptr;
    PrefsCommand command_;
    std::string path_;
};

}  // namespace rumble
