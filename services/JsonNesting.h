#pragma once
#include <cstddef>
#include <string_view>

// Deeply nested JSON costs the parser memory in proportion to the depth (a
// few megabytes of brackets would take gigabytes), so data files are checked
// before they are parsed.
//
// The byte offset of the first '[' or '{' that opens a level deeper than
// `maxDepth` in `text` (JSON with // and /* */ comments), or npos if none.
size_t FindJsonNestingPast(std::string_view text, int maxDepth);
