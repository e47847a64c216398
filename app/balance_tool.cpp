/*
 * Plays a grid of levels and seeds in child processes and gathers their summaries into one report,
 * or merges saved reports instead. BalanceCli::run turns the option texts into a BalanceRequest;
 * run_balance lists the matches, cuts the list into stretches, gives each worker one stretch and
 * reads back one JSON line per match. A match's index in that list links the stretches, the result
 * slots and the error messages, so the report's order does not depend on which worker ends first.
 * Failures reach the command line as BalanceError, which carries the exit code and, after a stop,
 * the signal.
 */
#include "app/balance_tool.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <cerrno>
#include <cstring>

#include "app/balance_chart.h"
#include "app/child_processes.h"
#include "app/exit_codes.h"
#include "app/stop_signals.h"
#include "app/match_summary.h"

namespace fs = std::filesystem;

namespace rumble {

namespace {

constexpr std::uint64_t kMaxSeed = UINT64_MAX;
constexpr unsigned kMaxJobs = 1024;
constexpr std::uint64_t kMaxMatches = 100000;

// A folder of its own for the matches' copies of the save, gone afterwards.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        // mkdtemp writes the folder's real name over the X's, so the pattern must be a writable
        // string. When it fails, the constructor throws and no destructor runs, so nothing is
        // removed.
        std::string pattern = (fs::temp_directory_path() / "rumble-balance-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw BalanceError(kExitFailed, "could not make a folder for the matches' saves in " +
                                      fs::temp_directory_path().string());
        path = pattern;
    }
    ~ScratchFolder() {
        // The error_code form keeps the destructor from throwing, which would end the program if a
        // BalanceError were already on its way out.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

unsigned matches_per_worker(std::size_t matches, unsigned jobs, unsigned asked) {
    if (asked) return asked;
    // Rounds up matches / (jobs × 8), which aims at eight workers for each job. With 4 jobs, 100
    // matches give (100 + 31) / 32 = 4 per worker, and 1000 give 32, which the clamp lowers to 16.
    // `jobs` must be at least 1, or this divides by zero; a value in `asked` skips the clamp.
    const std::size_t share = (matches + std::size_t(jobs) * 8 - 1) / (std::size_t(jobs) * 8);
    return static_cast<unsigned>(std::clamp<std::size_t>(share, 1, 16));
}

BalanceReport run_balance(const BalanceRequest& request, const fs::path& binary) {
    // Seeds may span all 64 bits: count them one short, so nothing overflows.
    const std::uint64_t more_seeds = request.seeds.last - request.seeds.first;
    const std::uint64_t levels = request.levels.last - request.levels.first + 1;
    // The seed test has to come first: for seeds 0 to 2^64 − 1, more_seeds + 1 would wrap to 0 and
    // the product would pass as no matches at all. Exactly 100000 is still allowed, such as 5
    // levels of 20000 seeds.
    if (more_seeds >= kMaxMatches || levels * (more_seeds + 1) > kMaxMatches)
        throw BalanceError(kExitRefused, "that is more than " + std::to_string(kMaxMatches) +
                                  " matches; play fewer levels or seeds at a time and merge the reports");
    std::vector<WorkerPlay> matches;
    // Levels outside, seeds inside: this order becomes the order of the results and of the calls
    // to report.add.
    for (std::uint64_t l = request.levels.first; l <= request.levels.last; ++l)
        for (std::uint64_t s = request.seeds.first;; ++s) {
            matches.push_back({static_cast<int>(l), s});
            if (s == request.seeds.last) break;  // the last seed may be 2^64 − 1
        }

    // Declared before the scratch folder: a stop signal ends the run after
    // the folder and its copies of the save are gone.
    StopSignals stop;
    std::optional<ScratchFolder> scratch;
    if (request.prefs) {
        std::error_code ec;
        if (!fs::is_regular_file(*request.prefs, ec))
            throw BalanceError(kExitRefused, "the save file " + request.prefs->string() +
                                      " does not exist or is not a file; leave --prefs out to play from a fresh save");
        // Made only after the save was found to be a regular file, so a refused request creates no
        // folder.
        scratch.emplace();
    }

    // Each worker a stretch of the matches in a row, in their order.
    const std::size_t per_worker = matches_per_worker(matches.size(), request.jobs, request.per_worker);
    struct Stretch {
        std::size_t first, count;
    };
    // stretches[k] belongs to the worker started with jobs.argvs[k]. Both must grow together,
    // because the finished callback finds its matches by job number alone.
    std::vector<Stretch> stretches;
    ChildJobs jobs;
    jobs.at_once = request.jobs;
    jobs.stop = &stop;
    for (std::size_t first = 0; first < matches.size(); first += per_worker) {
        // The last stretch takes what is left: 10 matches at 4 per worker become 4, 4 and 2.
        Stretch st{first, std::min(per_worker, matches.size() - first)};
        std::vector<WorkerPlay> plays(matches.begin() + static_cast<std::ptrdiff_t>(st.first),
                                      matches.begin() + static_cast<std::ptrdiff_t>(st.first + st.count));
        std::vector<std::string> argv{binary.string()};
        const auto more = worker_arguments(request, plays, scratch ? std::optional<fs::path>(scratch->path)
                                                                   : std::nullopt);
        argv.insert(argv.end(), more.begin(), more.end());
        jobs.argvs.push_back(std::move(argv));
        stretches.push_back(st);
    }

    std::vector<std::optional<MatchSummary>> results(matches.size());
    std::string failed;
    int failed_code = kExitFailed;
    // Judges one worker's output. Before it returns false it leaves the reason in `failed` and
    // `failed_code`, which the code after run_child_processes turns into the exception; these
    // locals therefore have to outlive the run.
    jobs.finished = [&](std::size_t job, ChildRun& run) {
        const Stretch st = stretches[job];
        auto which = [&](std::size_t i) {
            return "map " + std::to_string(request.map) + " level " + std::to_string(matches[i].level) + " seed " +
                   std::to_string(matches[i].seed);
        };
        // One summary line per match played, in order.
        std::size_t played = 0;
        std::size_t at = 0;
        // Reads no more than st.count summaries. A last line without a newline ends at the end of
        // the text, which puts `at` one past the size and so ends the loop.
        while (played < st.count && at < run.out.size()) {
            auto end = run.out.find('\n', at);
            if (end == std::string::npos) end = run.out.size();
            std::string line = run.out.substr(at, end - at);
            at = end + 1;
            // An empty line must not raise `played`, or the later summaries would land in the
            // wrong slots.
            if (line.empty()) continue;
            try {
                results[st.first + played] = summary_from_json(nlohmann::json::parse(line), request.map);
            } catch (const std::exception& e) {
                failed = "the match of " + which(st.first + played) + " printed no summary (" + e.what() +
                         "): " + cut_short(trimmed(line), 400);
                return false;
            }
            ++played;
        }
        if (run.exit_code != 0 || played < st.count) {
            // A worker prints a line after each match it completes, so the number of lines read is
            // the index of the one that failed: two lines out of four point to the third match. If
            // all the lines came but the exit code is not 0, the min keeps the index on the last
            // match of the stretch.
            const std::size_t i = st.first + std::min(played, st.count - 1);
            failed = "the match of " + which(i) + " failed (" +
                     (run.signal ? "signal " + std::to_string(run.signal) : "exit " + std::to_string(run.exit_code)) +
                     "): " + trimmed(run.err);
            // A worker can exit with 0 and still have printed too few lines; that 0 must not
            // become the code of the failure.
            failed_code = run.exit_code > 0 ? run.exit_code : kExitFailed;
            return false;
        }
        return true;
    };
    std::string why;
    if (!run_child_processes(jobs, why)) {
        // Asked before `failed` is looked at, so a stop wins over any match failure noted as well.
        // The code follows the shell's custom of 128 plus the signal: SIGINT, 2, gives 130.
        if (stop.caught())
            throw BalanceError(128 + stop.caught(), why + "; the matches played so far and their save copies are "
                                                          "gone", stop.caught());
        throw BalanceError(failed.empty() ? kExitFailed : failed_code, failed.empty() ? why : failed);
    }

    BalanceReport report;
    // Reading *results[i] unchecked relies on every job having ended with true: the callback
    // returns true only once all st.count slots are filled, and the stretches cover the whole list
    // without gaps.
    for (std::size_t i = 0; i < matches.size(); ++i) report.add(request.map, matches[i].level, *results[i]);
    return report;
}

std::vector<std::string> worker_arguments(const BalanceRequest& request, const std::vector<WorkerPlay>& plays,
                                          const std::optional<fs::path>& scratch) {
    std::vector<std::string> argv{"balance-worker", "--map", std::to_string(request.map), "--plays",
                                  plays_text(plays)};
    // The two options go together because the worker's command line refuses either one without the
    // other. The options below are left out when unset, so that the worker's own defaults apply.
    if (request.prefs && scratch)
        argv.insert(argv.end(), {"--prefs-from", request.prefs->string(), "--scratch", scratch->string()});
    if (request.character) argv.insert(argv.end(), {"--character", *request.character});
    if (request.max_seconds) argv.insert(argv.end(), {"--max-seconds", *request.max_seconds});
    if (request.content) argv.insert(argv.end(), {"--content", request.content->string()});
    if (request.computer) argv.push_back("--computer");
    return argv;
}

namespace {

// The file's bytes, at most kMaxReportBytes of them (a device or a pipe that
// never ends is refused, not read until memory runs out).
std::string read_report_text(const std::string& f) {
    std::error_code ec;
    std::ifstream in(f, std::ios::binary);
    if (!in || fs::is_directory(f, ec)) throw BalanceError(kExitRefused, "cannot read the report " + f + ": no such file");
    std::string text;
    char chunk[1 << 16];
    // The last, partly filled chunk makes read report failure although bytes arrived, so gcount
    // has to be asked too. A file of 70000 bytes comes as 65536 and then 4464; the next attempt
    // yields 0 and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Checked after each chunk, so the text can pass the limit by at most one chunk of 64 KiB
        // before it is refused.
        if (text.size() > kMaxReportBytes)
            throw BalanceError(kExitRefused, "the report " + f + " is larger than " +
                                                 std::to_string(kMaxReportBytes >> 20) +
                                                 " MiB: no balance report is (one of 100000 matches is about 2 MB)");
    }
    return text;
}

// Thrown out of the parser's callback to abandon the parse. It has no base class, so the handler
// for JSON exceptions cannot take it for a syntax error.
struct TooDeep {};

}  // namespace

BalanceReport merge_report_files(const std::vector<std::string>& files) {
    BalanceReport merged;
    for (const std::string& f : files) {
        const std::string text = read_report_text(f);
        nlohmann::json j;
        try {
            // The parser itself keeps no stack of its own calls, but what it
            // builds is walked by calls that do: nothing deeper than a report
            // gets built.
            j = nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
                // The depth passed with a start event counts the containers already open, so the
                // outermost has depth 0: eight nested levels pass and the ninth throws. Only start
                // events matter, since plain values add no nesting.
                if ((event == nlohmann::json::parse_event_t::object_start ||
                     event == nlohmann::json::parse_event_t::array_start) &&
                    depth >= kMaxReportDepth)
                    throw TooDeep{};
                return true;
            });
        } catch (const TooDeep&) {
            throw BalanceError(kExitRefused, "the report " + f + " nests deeper than " +
                                                 std::to_string(kMaxReportDepth) +
                                                 " levels of arrays and objects: it is not a balance report");
        } catch (const nlohmann::json::exception& e) {
            // A syntax error, or a number beyond a double (1e400).
            throw BalanceError(kExitRefused, "the report " + f + " is not JSON a report can hold: " +
                                                 cut_short(e.what(), 200));
        }
        try {
            merged.merge(report_from_json(j));
        } catch (const ReportError& e) {
            throw BalanceError(kExitRefused, "the report " + f + ": " + e.what());
        }
    }
    return merged;
}

std::string chart_path_problem(const fs::path& path) {
    std::error_code ec;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(folder, ec)) return "there is no folder " + folder.string() + " for the chart " + path.string();
    if (fs::is_directory(path, ec)) return "the chart " + path.string() + " is a folder; name a file";
    // An existing file is judged by its own permission, a new one by its folder's, because
    // creating an entry needs both write and search permission there.
    if (fs::exists(path, ec) ? ::access(path.c_str(), W_OK) != 0 : ::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the chart " + path.string() + " cannot be written: " + std::strerror(errno);
    return {};
}

// Values are kept as text, and the checks attached here run during parsing. That is what lets
// run() dereference parse_whole without a test, so the limits in both places must stay the same.
// --levels and --seeds have no check here; run() tests those itself.
BalanceCli::BalanceCli(CLI::App& app) {
    cmd_ = app.add_subcommand("balance", "Play many headless matches (levels × seeds) in worker processes and "
                                         "report per level; or merge reports");
    auto* map = cmd_->add_option("--map", map_, "Map number")->check(whole_check(0, kMaxMap));
    auto* levels = cmd_->add_option("--levels", levels_, "Levels A-B of the map (or one level A)");
    auto* seeds = cmd_->add_option("--seeds", seeds_, "Seeds N-K (or one seed N); each level plays each seed");
    auto* jobs = cmd_->add_option("--jobs", jobs_, "Matches at once (default: one per core)")
                     ->check(whole_check(1, static_cast<int>(kMaxJobs)));
    auto* per_worker = cmd_->add_option("--matches-per-worker", per_worker_,
                                        "Matches each worker process plays in a row (default: up to 16, fewer "
                                        "when that keeps every job busy to the end); the report is the same")
                           ->check(whole_check(1, 1000));
    auto* prefs = cmd_->add_option("--prefs", prefs_, "Save file every match starts from (each plays a copy; the "
                                                      "file itself is never written)");
    prefs->check(non_empty("save file"));
    auto* character = cmd_->add_option("--character", character_, "Character 0..12 of the player in every match")
                          ->check(whole_check(0, kCharacters - 1));
    auto* max_seconds = cmd_->add_option("--max-seconds", max_seconds_, "Time limit of each match in game seconds "
                                                                        "(default 300)")->check(seconds_check());
    auto* content = cmd_->add_option("--content", content_, "Content folder")->check(CLI::ExistingDirectory);
    auto* computer = cmd_->add_flag("--computer", computer_, "Every match computer against computer: the player's "
                                                             "fighter fights by the computer fighters' rule");
    cmd_->add_flag("--json", json_, "Print the report as one JSON object (with every match's length, for --merge)");
    cmd_->add_option("--svg", svg_, "Also draw the report as an SVG chart into FILE")->check(non_empty("chart"));
    auto* merge = cmd_->add_option("--merge", merge_, "Merge these --json reports into one instead of playing")
                      ->expected(1, -1);
    // --json and --svg are missing from this list on purpose of use: they shape the output and
    // work for a merged report as well.
    for (auto* o : {map, levels, seeds, jobs, per_worker, prefs, character, max_seconds, content, computer})
        merge->excludes(o);
}

int BalanceCli::run(std::ostream& out, std::ostream& err) const {
    auto refuse = [&](const std::string& why) {
        err << "rumble balance: " << why << "\nRun with --help for more information.\n";
        return kExitRefused;
    };
    if (!svg_.empty())
        if (std::string why = chart_path_problem(svg_); !why.empty()) return refuse("--svg: " + why);
    BalanceReport report;
    try {
        if (!merge_.empty()) {
            report = merge_report_files(merge_);
        } else {
            // These three cannot be marked as required options, because --merge has to work
            // without them.
            if (map_.empty() || levels_.empty() || seeds_.empty())
                return refuse("name the matches with --map M --levels A-B --seeds N-K, or merge reports with --merge");
            BalanceRequest request;
            request.map = *parse_whole(map_, 0, kMaxMap);
            auto levels = parse_range(levels_, kMaxLevel);
            if (!levels)
                return refuse("--levels: levels A-B with A ≤ B (whole numbers up to " + std::to_string(kMaxLevel) +
                              ") or one level A are needed, not \"" + levels_ + "\"");
            auto seeds = parse_range(seeds_, kMaxSeed);
            if (!seeds) return refuse("--seeds: seeds N-K with N ≤ K or one seed N are needed, not \"" + seeds_ + "\"");
            request.levels = *levels;
            request.seeds = *seeds;
            // hardware_concurrency may return 0 when the number of cores is unknown; the max turns
            // that into one job, which matches_per_worker needs for its division.
            request.jobs = jobs_.empty() ? std::max(1u, std::thread::hardware_concurrency())
                                         : static_cast<unsigned>(*parse_whole(jobs_, 1, int(kMaxJobs)));
            if (!per_worker_.empty()) request.per_worker = static_cast<unsigned>(*parse_whole(per_worker_, 1, 1000));
            if (!prefs_.empty()) request.prefs = prefs_;
            if (!character_.empty()) request.character = character_;
            if (!max_seconds_.empty()) request.max_seconds = max_seconds_;
            if (!content_.empty()) request.content = content_;
            request.computer = computer_;
            char self[4096];
            // Workers run the same executable as this process, wherever it was started from.
            // readlink adds no terminating zero, so the string below is built from the length `n`.
            ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
            if (n <= 0) return refuse("cannot find this program's own file to start the matches with");
            report = run_balance(request, std::string(self, static_cast<std::size_t>(n)));
        }
    } catch (const BalanceError& e) {
        err << "rumble balance: " << e.what() << "\n";
        err.flush();
        if (e.signal) StopSignals::end_by_signal(e.signal);
        return e.exit_code;
    }
    // The report first: whatever happens to the chart, the matches are not lost.
    if (json_)
        out << report_json(report).dump(2) << "\n";
    else
        out << format_report(report);
    out.flush();
    if (!svg_.empty()) {
        std::ofstream file(svg_, std::ios::binary | std::ios::trunc);
        file << balance_svg(report);
        // One test covers opening, writing and flushing, since a stream that failed earlier stays
        // failed. Without the flush, a full disk could go unnoticed until the destructor, which
        // reports nothing.
        if (!file.flush()) {
            err << "rumble balance: could not write the chart to " << svg_ << " (the report is above)\n";
            return kExitFailed;
        }
    }
    return kExitDone;
}

}  // namespace rumble
