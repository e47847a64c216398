/*
 * Declares the `prefs` subcommand and its nested list, get and set, binding their options to the
 * fields of one PrefsCommand. Parsing fills those fields and the chosen subcommand's callback
 * writes the action name; run() then passes a copy to run_prefs_command, so it needs a finished
 * parse.
 */
#include "app/prefs_cli.h"

#include "app/command_args.h"

namespace rumble {

PrefsCli::PrefsCli(CLI::App& app) {
    cmd_ = app.add_subcommand("prefs", "Read or change the save file");
    cmd_->require_subcommand(1);
    // An empty path would be the player's own save: as every other command,
    // the tool refuses it rather than edit that file unasked.
    path_opt_ = cmd_->add_option("--prefs", path_, "Save file (default: the user's)");
    path_opt_->check(non_empty("save file"));
    // With fallthrough an option that list does not know goes up to `prefs`, so --prefs may also
    // stand after the subcommand's name.
    auto* list = cmd_->add_subcommand("list", "Every key and its value, one per line (line breaks and other "
                                              "control characters written as escapes)")->fallthrough();
    list->add_flag("--json", command_.json, "One JSON object of every key and its value (bytes that are not UTF-8 "
                                            "show as U+FFFD)");
    list->callback([this] { command_.action = "list"; });
    auto* get = cmd_->add_subcommand("get", "One value")->fallthrough();
    get->add_option("KEY", command_.key, "Key (exact, case-sensitive)")->required();
    get->callback([this] { command_.action = "get"; });
    auto* set = cmd_->add_subcommand("set", "Set a value: whole numbers are stored as numbers (32-bit; a "
                                            "larger one is refused unless --text)")->fallthrough();
    set->add_option("KEY", command_.key, "Key (exact, case-sensitive)")->required();
    set->add_option("VALUE", command_.value, "Value")->required();
    set->add_flag("--text", command_.as_text, "Store the value as text even if it is a number");
    set->callback([this] { command_.action = "set"; });
}

int PrefsCli::run(std::ostream& out, std::ostream& err) const {
    PrefsCommand command = command_;
    // The path stays unset unless --prefs was given; run_prefs_command reads an unset path as the
    // user's own save.
    if (path_opt_->count() > 0) command.path = path_;
    return run_prefs_command(command, out, err);
}

}  // namespace rumble
