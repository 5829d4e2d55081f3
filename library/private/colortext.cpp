/*
 * colortext.cpp: the colour names and the "#" forms.
 */
#include "private/colortext.h"

#include <cstdint>
#include <iomanip>
#include <sstream>

#include "error.h"
#include "map.h"

namespace {

Map<std::string, int> makeColorTable() {
    Map<std::string, int> table;
    struct Entry { const char* name; std::uint32_t rgb; };
    static const Entry entries[] = {
        {"black", 0xFF000000}, {"darkgray", 0xFF595959}, {"gray", 0xFF999999},
        {"lightgray", 0xFFBFBFBF}, {"white", 0xFFFFFFFF}, {"red", 0xFFFF0000},
        {"yellow", 0xFFFFFF00}, {"green", 0xFF00FF00}, {"cyan", 0xFF00FFFF},
        {"blue", 0xFF0000FF}, {"magenta", 0xFFFF00FF}, {"orange", 0xFFFFC800},
        {"pink", 0xFFFFAFAF},
    };
    for (const Entry& entry : entries) {
        table[entry.name] = static_cast<int>(entry.rgb);
    }
    return table;
}

// Canonical colour name to packed colour. Built whole on first use, so a
// colour read during static initialisation finds it ready, and threads
// that look up their first colours at once never see it half filled.
const Map<std::string, int>& colorTable() {
    static const Map<std::string, int> table = makeColorTable();
    return table;
}

// Drops white space and underscores, lower-cases A to Z.
std::string canonicalColorName(const std::string& name) {
    std::string canonical;
    for (char ch : name) {
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r'
            || ch == '_') {
            continue;
        }
        canonical += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    }
    return canonical;
}

// "#" then hexadecimal digits; exactly eight digits carry their own alpha,
// any other count is made opaque. White space may follow the digits.
int hexColorToRGB(const std::string& colorName) {
    std::uint32_t alpha = colorName.size() == 9 ? 0 : 0xFF;
    std::istringstream in(colorName.substr(1) + "@");   // '@' marks the end of the digits
    std::uint32_t value = 0;
    char after = '\0';
    in >> std::hex >> value >> after;
    if (after != '@') {
        error("convertColorToRGB: Illegal color - " + colorName);
    }
    return static_cast<int>((alpha << 24) | value);
}

} // namespace

int colorTextToRGB(const std::string& colorName) {
    if (!colorName.empty() && colorName[0] == '#') {
        return hexColorToRGB(colorName);
    }
    std::string name = canonicalColorName(colorName);
    const Map<std::string, int>& table = colorTable();
    if (!table.containsKey(name)) {
        error("convertColorToRGB: Undefined color - " + colorName);
    }
    return table.get(name);
}

std::string rgbToColorText(int rgb) {
    std::uint32_t bits = static_cast<std::uint32_t>(rgb);
    std::uint32_t alpha = bits >> 24;
    std::ostringstream out;
    out << "#" << std::uppercase << std::hex << std::setfill('0');
    if (alpha != 0xFF) {
        out << std::setw(2) << alpha;
    }
    out << std::setw(6) << (bits & 0xFFFFFF);
    return out.str();
}
