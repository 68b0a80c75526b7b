#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tools {

// The widest line, in columns, that an array of scalars may take to stay on one line.
inline constexpr std::size_t kJsonLineWidth = 100;

// What FormatJson gives back: the laid-out text, or where and why the input is not JSON.
struct JsonFormatResult {
    bool ok = false;
    std::string text;        // the document laid out, ending in one newline; empty when !ok
    std::size_t line = 0;    // 1-based line of the fault when !ok
    std::size_t column = 0;  // 1-based column (in bytes) of the fault when !ok
    std::string error;       // what is wrong, without the position; empty when ok
};

// Lays a JSON document out in the content's one style: two-space indent, one member per line,
// an array of scalars on one line when it has at most four numbers or fits in kJsonLineWidth
// columns, any other array one element per line, empty containers as {} and []. Only the
// whitespace changes: members keep their order (duplicates included), and numbers and strings
// keep their exact text. Formatting the result again gives the same text.
JsonFormatResult FormatJson(std::string_view input);

}  // namespace tools
