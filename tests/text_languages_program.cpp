/*
 * A graphics program whose labels are in several languages, for the test
 * that the back end measures and draws a program's UTF-8 text as the
 * characters it spells: its string literals are UTF-8, as a compiler keeps
 * them. It prints the width of each label at 40 points, one line each,
 *     width <name> <width>
 * and leaves "é" drawn in blue at (10, 60) of its 200 by 100 window.
 */
#include <iostream>
#include <string>

#include "gobjects.h"
#include "gwindow.h"

namespace {

const std::string FONT = "SansSerif-40";

double widthOf(const std::string& text) {
    GLabel label(text);
    label.setFont(FONT);
    return label.getWidth();
}

}  // namespace

int Main() {
    GWindow window(200, 100);
    struct Text {
        const char* name;
        std::string text;
    };
    const Text texts[] = {
        {"e", "e"},
        {"e-acute", "é"},
        {"sun", "日"},
        {"japan", "日本"},
        {"broken", "a\xFF" "b"},                 // a byte that is no UTF-8
        {"replacement", "a\xEF\xBF\xBD" "b"},    // U+FFFD, as the broken byte shows
    };
    for (const Text& t : texts) std::cout << "width " << t.name << " " << widthOf(t.text) << std::endl;
    GLabel* shown = new GLabel("é", 10, 60);
    shown->setFont(FONT);
    shown->setColor("BLUE");
    window.add(shown);
    return 0;
}
