#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// A word from a file or the command line, ready for a one-line message:
// control and non-ASCII bytes written as \xNN (an ESC in a script must not
// reach the terminal), cut after QUOTE_MAX_CHARS with "..." so that a huge
// word gives a short line. QuotedText also puts it in double quotes.
constexpr size_t QUOTE_MAX_CHARS = 80;
std::string EscapedText(std::string_view text);
std::string QuotedText(std::string_view text);
