/*
 * Scans the text once, counting open brackets and stepping over strings and comments, whose
 * brackets do not nest. It does not check that the JSON is well formed.
 */
#include "services/JsonNesting.h"

#include <string_view>

size_t FindJsonNestingPast(std::string_view text, int maxDepth) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            // Skip the string, escapes included; an unterminated one ends the text.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            if (end == std::string_view::npos) return std::string_view::npos;
            i = end + 1;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" returns 2.
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            // A stray closer must not push the depth below zero and allow extra levels later.
            if (depth > 0) --depth;
        }
    }
    return std::string_view::npos;
}
