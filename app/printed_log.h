#pragma once
// A headless command's printed log: every engine log line goes to standard
// output as it comes (game time, channel, text), for as long as this lives.
namespace rumble {

class PrintedLog {
public:
    PrintedLog();
    ~PrintedLog();
    PrintedLog(const PrintedLog&) = delete;
    PrintedLog& operator=(const PrintedLog&) = delete;

private:
    int sink_;
};

}  // namespace rumble
