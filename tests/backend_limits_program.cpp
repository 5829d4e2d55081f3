/*
 * A program for the tests of the sizes the back end takes, built with the
 * library. Its first argument names what it does:
 *   nested outside-in | inside-out   builds compounds nested 10,000 deep, from
 *            the window's end or from the deepest one's, each placed at
 *            (0.01, 0.005) in the one that holds it: a blue 20 by 10
 *            rectangle at the origin of the one 5,000 deep, a red one at the
 *            origin of the deepest (so about (50, 25) and (100, 50) in the
 *            200 by 100 window); the window is kept as its picture
 *   long-lines   gives an image a file name, and a text area a text, too long
 *            for one command line, and prints what each call raised; then
 *            asks the text area for its text, which the refusal left empty
 *   round-trip   gives a text area a text of 2,000,010 bytes and asks for it
 *            back, and prints how many bytes came back and whether they are
 *            the text given
 *   images N SIDE   makes N buffered images of SIDE by SIDE pixels, all kept
 *            until the end, more than a back end given little memory holds
 *   long-text N   gives a text area a text of N bytes, then prints how many
 *            bytes it holds
 */
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "error.h"
#include "gbufferedimage.h"
#include "gobjects.h"
#include "gtextarea.h"
#include "gwindow.h"
#include "startup.h"

namespace {

const int DEPTH = 10000;
const int MIDDLE = 5000;

GRect* filledRect(const std::string& colour) {
    GRect* rect = new GRect(0, 0, 20, 10);
    rect->setFilled(true);
    rect->setColor(colour);
    return rect;
}

// compounds[0] is the outermost; each is placed in the one before it.
std::vector<GCompound*> placedCompounds() {
    std::vector<GCompound*> compounds;
    for (int i = 0; i < DEPTH; i++) {
        compounds.push_back(new GCompound());
        compounds.back()->setLocation(0.01, 0.005);
    }
    return compounds;
}

void nest(GWindow& window, bool outsideIn) {
    std::vector<GCompound*> compounds = placedCompounds();
    if (outsideIn) {
        window.add(compounds[0]);
        for (int i = 1; i < DEPTH; i++) compounds[i - 1]->add(compounds[i]);
    } else {
        for (int i = DEPTH - 1; i > 0; i--) compounds[i - 1]->add(compounds[i]);
        window.add(compounds[0]);
    }
    // Added last: shapes on the way in are not on the way out.
    compounds[MIDDLE]->add(filledRect("blue"));
    compounds[DEPTH - 1]->add(filledRect("red"));
}

void printError(const std::string& what, const std::function<void()>& action) {
    try {
        action();
        std::cout << what << ": no error" << std::endl;
    } catch (ErrorException& e) {
        std::cout << what << ": " << e.getMessage() << std::endl;
    }
}

void longLines() {
    const std::string tooLong(270 << 20, 'a');  // 270 MiB: past the back end's 256 MiB a line
    printError("image", [&] { GImage image(tooLong + ".png"); });
    GTextArea area(100, 50);
    printError("text area", [&] { area.setText(tooLong); });
    std::cout << "text area holds " << area.getText().size() << " bytes" << std::endl;
}

void roundTrip() {
    const size_t size = 2000010;
    std::string text;
    for (size_t i = 0; i < size; i++) text += "abcdefghijklmnopqrstuvwxyz0123456789"[i % 36];
    GTextArea area(100, 50);
    area.setText(text);
    std::string back = area.getText();
    std::cout << "text area gives back " << back.size() << " bytes, " << (back == text ? "the same" : "changed")
              << std::endl;
}

void images(int count, int side) {
    std::vector<std::unique_ptr<GBufferedImage>> kept;
    for (int i = 0; i < count; i++) kept.emplace_back(new GBufferedImage(side, side, 0xFFFFFF));
}

void longText(size_t size) {
    GTextArea area(100, 50);
    area.setText(std::string(size, 'y'));
    std::cout << "text area holds " << area.getText().size() << " bytes" << std::endl;
}

}  // namespace

int Main() {
    std::string what = getArgumentCount() > 1 ? getArguments()[1] : "";
    if (what == "nested") {
        GWindow window(200, 100);
        nest(window, getArgumentCount() > 2 && std::string(getArguments()[2]) == "outside-in");
    } else if (what == "long-lines") {
        longLines();
    } else if (what == "round-trip") {
        roundTrip();
    } else if (what == "images" && getArgumentCount() > 3) {
        images(std::stoi(getArguments()[2]), std::stoi(getArguments()[3]));
    } else if (what == "long-text" && getArgumentCount() > 2) {
        longText(std::stoul(getArguments()[2]));
    }
    return 0;
}
