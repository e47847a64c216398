#pragma once
// The diagnostic log: ordinary, warning and error channels. Every line keeps the
// game time it was written at, so the headless runner can print it and tests can
// read it back. One process-wide log; the engine points its clock at game time.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Match: the fight as a person watching it would tell it (the game's match log).
enum class LogChannel { Info, Warning, Error, Match };

const char* channel_name(LogChannel c);  // "info", "warning", "error", "match"

struct LogLine {
    double game_time = 0;
    LogChannel channel = LogChannel::Info;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    void write(LogChannel channel, std::string_view text);
    void info(std::string_view text) { write(LogChannel::Info, text); }
    void warning(std::string_view text) { write(LogChannel::Warning, text); }
    void error(std::string_view text) { write(LogChannel::Error, text); }

    // Everything written since the last clear(), in order.
    const std::vector<LogLine>& lines() const { return lines_; }
    // Lines of one channel, texts only: what most tests compare.
    std::vector<std::string> texts(LogChannel channel) const;
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

    // Sinks see each line as it is written (the command prints through one).
    int add_sink(Sink sink);
    void remove_sink(int id);

    // Where the game time of each line comes from; the engine sets this.
    void set_clock(std::function<double()> clock) { clock_ = std::move(clock); }

    // Keep at most this many lines in memory (long headless runs print and drop).
    void set_capacity(std::size_t n) { capacity_ = n; }

private:
    std::vector<LogLine> lines_;
    std::vector<std::pair<int, Sink>> sinks_;
    std::function<double()> clock_;
    std::size_t capacity_ = 1'000'000;
    int next_sink_ = 1;
};

Log& log();
inline void log_info(std::string_view t) { log().info(t); }
inline void log_warning(std::string_view t) { log().warning(t); }
inline void log_error(std::string_view t) { log().error(t); }

}  // namespace eng
