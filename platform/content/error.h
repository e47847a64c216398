#pragma once
// A content error names the file, the place in it (a JSON pointer) and what was
// expected there. Loading stops at the first one and keeps nothing it read.
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

// Appends "/token" to a JSON pointer, with '~' and '/' escaped as "~0" and "~1".
inline void append_pointer_token(std::string& pointer, std::string_view token) {
    pointer += '/';
    for (char c : token) {
        if (c == '~')
            pointer += "~0";
        else if (c == '/')
            pointer += "~1";
        else
            pointer += c;
    }
}

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string pointer, std::string expected)
        : std::runtime_error(printable(file) + ": at " + (pointer.empty() ? std::string("/") : pointer) + ": " +
                             expected),
          file_(std::move(file)), pointer_(std::move(pointer)), expected_(std::move(expected)) {}
    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }
    const std::string& expected() const { return expected_; }

private:
    // A path may hold a NUL (which is why it was refused); show it as "\0"
    // rather than cut the message there.
    static std::string printable(const std::string& s) {
        std::string out;
        for (char c : s) out += c == '\0' ? std::string("\\0") : std::string(1, c);
        return out;
    }
    std::string file_, pointer_, expected_;
};

}  // namespace eng
