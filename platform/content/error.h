#pragma once
// A content error names the file, the place in it (a JSON pointer) and what was
// expected there. Loading stops at the first one and keeps nothing it read.
#include <stdexcept>
#include <string>

namespace eng {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string pointer, std::string expected)
        : std::runtime_error(file + ": at " + (pointer.empty() ? std::string("/") : pointer) + ": " + expected),
          file_(std::move(file)), pointer_(std::move(pointer)), expected_(std::move(expected)) {}
    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }
    const std::string& expected() const { return expected_; }

private:
    std::string file_, pointer_, expected_;
};

}  // namespace eng
