#include "app/printed_log.h"

#include <cstdio>

#include "app/game.h"
#include "platform/core/log.h"

namespace rumble {

PrintedLog::PrintedLog(Lines lines) {
    eng::log().set_capacity(10000);  // lines are printed as they come; keep few
    sink_ = eng::log().add_sink([lines](const eng::LogLine& l) {
        if (lines == Lines::All || l.channel != eng::LogChannel::Info) std::puts(format_log_line(l).c_str());
    });
}

PrintedLog::~PrintedLog() {
    std::fflush(stdout);
    eng::log().remove_sink(sink_);
}

}  // namespace rumble
