/*
 * Escapes text byte by byte into printable ASCII, stopping at the limit.
 */
#include "services/QuotedText.h"

std::string EscapedText(std::string_view text) {
    constexpr char HEX[] = "0123456789abcdef";
    constexpr unsigned char FIRST_PRINTABLE = 0x20, LAST_PRINTABLE = 0x7e;
    std::string out;
    size_t shown = 0;
    // Unsigned, so that a byte such as 0xe9 indexes HEX with 14 and 9, not a negative number.
    for (unsigned char c : text) {
        // Tested before writing: 80 input bytes pass whole, and an 81st brings the dots. Escapes
        // can make the output longer than that.
        if (shown == QUOTE_MAX_CHARS) return out + "...";
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c < FIRST_PRINTABLE || c > LAST_PRINTABLE) {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0xf];
        } else {
            out += char(c);
        }
        ++shown;
    }
    return out;
}

std::string QuotedText(std::string_view text) {
    std::string out(1, '"');
    out += EscapedText(text);
    out += '"';
    return out;
}
