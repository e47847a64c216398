#pragma once
// A command's printed log: engine log lines go to standard output as they
// come (game time, channel, text), for as long as this lives. A headless run
// prints every line; the window prints only warnings and errors unless asked
// for the whole log, since a player's terminal is no place for the rules'
// debug texts.
namespace rumble {

class PrintedLog {
public:
    enum class Lines { All, WarningsAndErrors };
    explicit PrintedLog(Lines lines = Lines::All);
    ~PrintedLog();
    PrintedLog(const PrintedLog&) = delete;
    PrintedLog& operator=(const PrintedLog&) = delete;

private:
    int sink_;
};

}  // namespace rumble
