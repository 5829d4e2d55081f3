/*
 * A program built with the library for the back end's file-name test. It
 * runs in a folder that holds "café.png" (4 by 3) and "café.wav", and
 * prints one line for each thing it does with a file: names in other
 * languages are saved and loaded back, and the files already there are
 * opened as an image, a buffered image and a sound. The test checks the
 * lines and the names on disk, byte for byte.
 *
 * With the arguments "save NAME" it only saves a picture of 64 by 64
 * noisy pixels (a PNG of about 12 KB) as NAME and prints "saved" or the error.
 */
#include <iostream>
#include <string>

#include "error.h"
#include "gbufferedimage.h"
#include "gobjects.h"
#include "sound.h"
#include "startup.h"

using namespace std;

namespace {

// Prints the line the action gives, or the message of the error it raises.
template <typename Action>
void report(const string& what, Action action) {
    string line;
    try {
        line = action();
    } catch (ErrorException& e) {
        line = e.getMessage();
    }
    cout << what << ": " << line << endl;
}

string sizeOf(double width, double height) {
    return to_string(int(width)) + " by " + to_string(int(height));
}

// Saves a 3 by 2 picture under the name, loads the file back and says what came back.
string saveAndLoadBack(const string& name) {
    GBufferedImage drawn(3, 2, 0x0000FF);
    drawn.setRGB(0, 0, 0xFF0000);
    drawn.setRGB(2, 1, 0x00FF00);
    drawn.save(name);
    GBufferedImage loaded;
    loaded.load(name);
    return "loaded back " + sizeOf(loaded.getWidth(), loaded.getHeight()) + ", "
           + to_string(drawn.countDiffPixels(loaded)) + " pixels differ";
}

// The picture of the "save" mode: pixels that no PNG compresses much.
void saveNoise(const string& name) {
    GBufferedImage noise(64, 64, 0);
    unsigned state = 12345;
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 64; x++) {
            state = state * 1103515245u + 12345u;
            noise.setRGB(x, y, (state >> 8) & 0xFFFFFF);
        }
    }
    noise.save(name);
}

}  // namespace

int Main() {
    if (getArgumentCount() == 3 && string(getArguments()[1]) == "save") {
        string name = getArguments()[2];
        report("save", [&] {
            saveNoise(name);
            return string("saved");
        });
        return 0;
    }
    report("unié.png", [] { return saveAndLoadBack("unié.png"); });
    report("Ελληνικά-漢字.png", [] { return saveAndLoadBack("Ελληνικά-漢字.png"); });
    report("GImage café.png", [] {
        GImage image("café.png");
        return sizeOf(image.getWidth(), image.getHeight());
    });
    report("load café.png", [] {
        GBufferedImage image;
        image.load("café.png");
        return sizeOf(image.getWidth(), image.getHeight());
    });
    report("Sound café.wav", [] {
        Sound sound("café.wav");
        return string("ok");
    });
    // Bytes that are not UTF-8 name no file Java can reach: refused, nothing made.
    report("caf\xE9.png", [] { return saveAndLoadBack("caf\xE9.png"); });
    return 0;
}
