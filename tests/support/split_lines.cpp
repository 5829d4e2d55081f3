/*
 * split_lines.cpp: text cut into its lines.
 */
#include "support/split_lines.h"

// Collects characters in one pass and closes a line at each line feed, so a carriage return stays
// in its line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (char ch : text) {
        if (ch == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current += ch;
        }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}
