#pragma once
// Reading the JSON text of one content file into a document. Content is written
// by people and never needs what this refuses, so each refusal names the file
// and the JSON pointer:
//   - a key given twice in one object (the later one would silently win);
//   - nesting deeper than kMaxJsonNesting (later walks of the document, copies
//     and messages, would run off the end of the stack);
//   - text that is not JSON, with the line and column.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

inline constexpr int kMaxJsonNesting = 256;

// Throws ContentError naming `file`.
nlohmann::json read_json_text(const std::string& file, std::string_view text);

}  // namespace eng
