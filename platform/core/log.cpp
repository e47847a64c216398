/*
 * Stamps each message with the game time, hands it to the sinks, then keeps it in a bounded
 * history that texts() and contains() search. Without a clock the time is 0. Sinks run before the
 * line is stored, so a sink that reads the log does not yet find the line it was given.
 */
#include "platform/core/log.h"

#include <algorithm>

namespace eng {

const char* channel_name(LogChannel c) {
    switch (c) {
        case LogChannel::Info: return "info";
        case LogChannel::Warning: return "warning";
        case LogChannel::Error: return "error";
        case LogChannel::Match: return "match";
    }
    return "info";
}

void Log::write(LogChannel channel, std::string_view text) {
    LogLine line{clock_ ? clock_() : 0.0, channel, std::string(text)};
    // A sink may add or remove sinks; iterate over a copy.
    auto sinks = sinks_;
    for (auto& [id, sink] : sinks) sink(line);
    // Dropping the older half at once keeps shifting rare: at capacity 1000, the next write drops
    // 500 lines and leaves 501.
    if (lines_.size() >= capacity_) lines_.erase(lines_.begin(), lines_.begin() + lines_.size() / 2);
    lines_.push_back(std::move(line));
}

std::vector<std::string> Log::texts(LogChannel channel) const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.channel == channel) out.push_back(l.text);
    return out;
}

bool Log::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

int Log::add_sink(Sink sink) {
    sinks_.emplace_back(next_sink_, std::move(sink));
    return next_sink_++;
}

void Log::remove_sink(int id) {
    std::erase_if(sinks_, [id](auto& s) { return s.first == id; });
}

Log& log() {
    static Log instance;
    return instance;
}

}  // namespace eng
