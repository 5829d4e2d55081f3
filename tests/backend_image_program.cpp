/*
 * A pixel-image program built with the library for the back end's
 * end-to-end test. It runs in a folder of its own: it draws an image, saves
 * it, loads the file into a second image, rescales the first, shows all
 * three in its window and prints what it found; the test checks the text,
 * the saved file and the window's picture.
 *
 * The drawn image, 40 by 30 on white: its left half red, a green block of
 * 10 by 10 in its top-right corner, and a blue diagonal (x = y + 5) over both.
 */
#include <fstream>
#include <iostream>

#include "error.h"
#include "gbufferedimage.h"
#include "gwindow.h"

using namespace std;

namespace {

// Prints the message of the error that the action raises, or that none came.
template <typename Action>
void printError(const string& what, Action action) {
    try {
        action();
        cout << what << ": no error" << endl;
    } catch (ErrorException& e) {
        cout << what << ": " << e.getMessage() << endl;
    }
}

// Pixels of the rescaled image that are not the drawn pixel they stand for (a doubling).
int doublingMismatches(const GBufferedImage& original, const GBufferedImage& doubled) {
    int mismatches = 0;
    for (int y = 0; y < doubled.getHeight(); y++) {
        for (int x = 0; x < doubled.getWidth(); x++) {
            if (doubled.getRGB(x, y) != original.getRGB(x / 2, y / 2)) mismatches++;
        }
    }
    return mismatches;
}

} // namespace

int Main() {
    GWindow window(200, 100);

    GBufferedImage* drawn = new GBufferedImage(10, 20, 40, 30, 0xFFFFFF);
    drawn->fillRegion(0, 0, 20, 30, "red");
    drawn->fillRegion(30, 0, 10, 10, 0x00FF00);
    for (int y = 0; y < 30; y++) drawn->setRGB(y + 5, y, 0x0000FF);
    window.add(drawn);
    drawn->save("drawn.png");

    GBufferedImage* loaded = new GBufferedImage();
    loaded->load("drawn.png");
    cout << "loaded " << loaded->getWidth() << " by " << loaded->getHeight() << ", "
         << drawn->countDiffPixels(*loaded) << " pixels differ" << endl;
    loaded->setLocation(60, 20);
    window.add(loaded);

    GBufferedImage* doubled = drawn->rescale(80, 60);
    cout << "rescaled " << doubled->getWidth() << " by " << doubled->getHeight() << ", "
         << doublingMismatches(*drawn, *doubled) << " pixels wrong" << endl;
    doubled->setLocation(110, 20);
    window.add(doubled);

    printError("missing file", [&] { loaded->load("missing.png"); });
    ofstream("notanimage.png") << "plain text\n";
    printError("not an image", [&] { loaded->load("notanimage.png"); });
    cout << "still " << loaded->getWidth() << " by " << loaded->getHeight() << ", "
         << drawn->countDiffPixels(*loaded) << " pixels differ" << endl;
    printError("save into a missing folder", [&] { drawn->save("no/such/folder/x.png"); });
    exitGraphics();
}
