/*
 * Plays a list of LEVEL:SEED matches one after another in a single process and prints one JSON
 * summary line for each. plays_text writes that list for the balance run and parse_plays reads it
 * back, once as an option check and again in run(). The matches share one content cache, but each
 * gets fresh options and, when a save is given, its own copy. The first failure returns at once,
 * so the count of printed lines tells the parent which match failed.
 */
#include "app/balance_worker.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/command_args.h"
#include "app/exit_codes.h"
#include "app/match_tool.h"
#include "platform/content/content.h"

namespace fs = std::filesystem;

namespace rumble {

// Accepts the whole list or nothing: "3:7,3:8" gives level 3 with seeds 7 and 8, while an empty
// text, a missing colon or one bad number gives nullopt.
std::optional<std::vector<WorkerPlay>> parse_plays(std::string_view text) {
    std::vector<WorkerPlay> plays;
    while (!text.empty()) {
        auto comma = text.find(',');
        std::string_view one = text.substr(0, comma);
        auto colon = one.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        auto level = parse_whole(one.substr(0, colon), 0, kMaxLevel);
        auto seed = parse_seed(one.substr(colon + 1));
        if (!level || !seed) return std::nullopt;
        plays.push_back({*level, *seed});
        // Without this break, npos + 1 would wrap to 0, nothing would be removed from the text,
        // and the last match would be added forever.
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        if (text.empty()) return std::nullopt;  // a trailing comma
    }
    if (plays.empty()) return std::nullopt;
    return plays;
}

std::string plays_text(const std::vector<WorkerPlay>& plays) {
    std::string text;
    for (const WorkerPlay& p : plays)
        text += (text.empty() ? "" : ",") + std::to_string(p.level) + ":" + std::to_string(p.seed);
    return text;
}

BalanceWorkerCli::BalanceWorkerCli(CLI::App& app) {
    cmd_ = app.add_subcommand("balance-worker", "A balance run's worker: plays the matches it is handed");
    cmd_->group("");  // not for people: `rumble balance` starts it
    cmd_->add_option("--map", map_, "Map number")->check(whole_check(0, kMaxMap));
    cmd_->add_option("--plays", plays_, "The matches LEVEL:SEED,... in the order to play them")
        ->required()
        ->check([](const std::string& s) {
            // For CLI11 an empty string means the value is accepted; any other text is the error
            // shown.
            return parse_plays(s) ? std::string() : "matches LEVEL:SEED,LEVEL:SEED,... are needed, not \"" + s + "\"";
        });
    cmd_->add_option("--character", character_, "Character of the player in every match")
        ->check(whole_check(0, kCharacters - 1));
    cmd_->add_option("--max-seconds", max_seconds_, "Time limit of each match")->check(seconds_check());
    cmd_->add_option("--content", content_, "Content folder")->check(CLI::ExistingDirectory);
    cmd_->add_flag("--computer", computer_, "Every match computer against computer");
    auto* from = cmd_->add_option("--prefs-from", prefs_from_, "Save file each match plays a copy of")
                     ->check(CLI::ExistingFile);
    auto* scratch = cmd_->add_option("--scratch", scratch_, "Folder for those copies")->check(CLI::ExistingDirectory);
    from->needs(scratch);
    scratch->needs(from);
}

int BalanceWorkerCli::run(std::ostream& out, std::ostream& err) const {
    MatchRequest request;  // every value was checked while parsing
    // The map and the time limit start with default texts, so they parse even when their options
    // were not given. The character has no default and is set only when named.
    request.map = *parse_whole(map_, 0, kMaxMap);
    if (!character_.empty()) request.character = *parse_whole(character_, 0, kCharacters - 1);
    request.max_seconds = *parse_seconds(max_seconds_);
    request.computer = computer_;
    const std::vector<WorkerPlay> plays = *parse_plays(plays_);
    GameOptions first;
    if (!content_.empty()) first.content_dir = content_;
    // One content cache for every match: each file is read and checked once.
    const auto content = std::make_shared<eng::Content>(content_folder(first));
    for (const WorkerPlay& play : plays) {
        request.level = play.level;
        // Made anew for each match, so no save path or seed carries over from the one before.
        GameOptions options;
        options.seed = play.seed;
        options.content = content;
        // Each match from the save as it was given: a copy of its own, gone
        // once the match has played (the balance run removes the folder).
        fs::path copy;
        if (prefs_from_.empty()) {
            options.prefs_in_memory = true;
        } else {
            // All workers of a run share the scratch folder. A run lists each pair of level and
            // seed once, so this name keeps their copies apart.
            copy = fs::path(scratch_) /
                   ("match-" + std::to_string(play.level) + "-" + std::to_string(play.seed) + ".db");
            std::error_code ec;
            fs::copy_file(prefs_from_, copy, fs::copy_options::overwrite_existing, ec);
            if (ec) {
                err << "rumble match: could not copy the save file " << prefs_from_ << ": " << ec.message() << "\n";
                return kExitFailed;
            }
            options.prefs_path = copy;
        }
        try {
            MatchResult r = play_match(options, request);
            // Tested before the summary is printed: a line on `out` would make the parent count
            // this match as played.
            if (!r.unsaved_file.empty()) {
                err << "rumble match: the match's changes never reached the save file " << r.unsaved_file
                    << "; nothing of this match was saved\n";
                return kExitFailed;
            }
            // dump() without an indent stays on one line, which the parent needs because it splits
            // the output at newlines. The flush hands over each finished match even if a later one
            // brings the process down.
            out << summary_json(r.summary).dump() << "\n";
            out.flush();
        } catch (const MatchError& e) {
            err << "rumble match: " << e.what() << "\n";
            return e.exit_code;
        }
        // Removing each copy at once keeps the folder from growing with the number of matches. The
        // error is ignored, as a copy left behind goes with the folder.
        if (!copy.empty()) {
            std::error_code ec;
            fs::remove(copy, ec);
        }
    }
    return kExitDone;
}

}  // namespace rumble
