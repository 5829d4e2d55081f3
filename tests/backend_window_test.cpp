/*
 * The back end's window commands: drawing onto a window's paint layer, the
 * regions laid out around the canvas, and the pictures written when a
 * window closes or the back end ends.
 */
#include <csignal>  // SIGTERM, the termination signal
#include <sys/stat.h>  // lstat: what a planted link became

#include "private/link/backendlimits.h"     // the library refuses the same sizes
#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

TEST(BackendWindows, CheckerboardIsExactInEveryPixel) {
    std::string commands = "QVRConsole.setFont(\"Monospaced-20\")\n";
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            commands += fillRect(i * 100, j * 75, 100, 75, (i + j) % 2 == 0 ? "red" : "black");
        }
    }
    expectCheckerboard(pictureOf(commands, 800, 600));
}

TEST(BackendWindows, DirectRectanglesMatchJava2D) {
    // A scale by 1 changes no geometry but sends the rectangle through Java2D.
    struct Rect {
        int x, y, w, h;
        const char* colour;
        bool filled;
        const char* fill;
    };
    const std::vector<Rect> rects = {{0, 0, 50, 30, "blue", true, ""},     {40, 20, 60, 40, "red", false, ""},
                                     {-10, -5, 30, 20, "green", true, "#FF00FF"}, {180, 80, 40, 40, "black", true, ""},
                                     {70, 10, 1, 1, "#123456", true, ""}};
    std::string direct, throughJava2D;
    for (auto& r : rects) {
        for (bool scaled : {false, true}) {
            std::ostringstream s;
            s << "GRect.create(\"0x5\", " << r.w << ", " << r.h << ")\nGObject.setLocation(\"0x5\", " << r.x << ", "
              << r.y << ")\nGObject.setColor(\"0x5\", \"" << r.colour << "\")\nGObject.setFilled(\"0x5\", "
              << (r.filled ? "true" : "false") << ")\n";
            if (*r.fill) s << "GObject.setFillColor(\"0x5\", \"" << r.fill << "\")\n";
            if (scaled) s << "GObject.scale(\"0x5\", 1, 1)\n";
            s << "GWindow.draw(\"0x1\", \"0x5\")\n";
            (scaled ? throughJava2D : direct) += s.str();
        }
    }
    auto both = picturesOf({direct, throughJava2D});
    const Picture &a = both[0], &b = both[1];
    ASSERT_EQ(a.pixels.size(), 200u * 100u);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    int differ = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (a.at(x, y) != b.at(x, y) && differ++ < 5) {
                ADD_FAILURE() << "(" << x << ", " << y << "): direct " << hex(a.at(x, y)) << ", Java2D "
                              << hex(b.at(x, y));
            }
        }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(a.at(25, 15), BLUE);           // filled in its colour
    EXPECT_EQ(a.at(5, 5), 0xFF00FFu);        // fill colour inside, green outline ...
    EXPECT_EQ(a.at(20, 5), GREEN);           // ... on its right edge, x = -10 + 30
    EXPECT_EQ(a.at(70, 30), WHITE);          // inside the unfilled red outline
    EXPECT_EQ(a.at(100, 30), RED);           // its right edge
}

// ---- Regions ----

// A button of the size given, that a region can hold; its label "OK" is drawn at its left end.
std::string button(const std::string& id, int width, int height) {
    return "GButton.create(\"" + id + "\", \"OK\")\nGObject.setSize(\"" + id + "\", " + std::to_string(width) + ", " +
           std::to_string(height) + ")\n";
}

std::string addToRegion(const std::string& id, const std::string& region) {
    return "GWindow.addToRegion(\"0x1\", \"" + id + "\", \"" + region + "\")\n";
}

// A box of w by h whose outline has its top-left corner at (x, y): the edge
// there, the face just inside its far corner, and the background just before it.
void expectBox(const Picture& p, int x, int y, int w, int h, uint32_t before, const std::string& what) {
    expectPixels(p, {{x, y, EDGE, "top-left corner"},
                     {x + w, y + h, EDGE, "bottom-right corner"},
                     {x + w - 2, y + h - 2, FACE, "face inside"},
                     {x - 1, y, before, "left of it"},
                     {x, y - 1, before, "above it"}},
                 what);
}

// A canvas larger than the side limit is refused rather than cut to it, so
// that no window reports a size it does not have; one at the limit is made.
TEST(BackendWindows, ACanvasPastTheSideLimitIsRefused) {
    const std::string side = std::to_string(MAX_WINDOW_SIDE);
    const std::string past = std::to_string(MAX_WINDOW_SIDE + 1);
    auto r = runCommands("GCompound.create(\"0x2\")\nGWindow.create(\"0x1\", " + side + ", " + side + ", \"0x2\")\n"
                         "GCompound.create(\"0x4\")\nGWindow.create(\"0x3\", 30000, 300, \"0x4\")\n"
                         "GWindow.create(\"0x5\", 300, " + past + ", \"0x4\")\n"
                         "GWindow.create(\"0x6\", " + side + ".5, 300, \"0x4\")\n"
                         "GWindow.getCanvasWidth(\"0x1\")\nGWindow.getCanvasWidth(\"0x3\")\n");
    const std::string refusal = "result:A window may be at most " + side + " pixels a side, not ";
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:ok", refusal + "30000 by 300",
                                                           refusal + "300 by " + past, refusal + side + ".5 by 300",
                                                           "result:" + side, "error:No such window: 0x3"}))
        << r.err;
}

TEST(BackendWindows, RegionsLieAroundTheCanvas) {
    // A red 200 by 100 canvas holding a blue square that reaches past its
    // bottom-right corner; a 60 by 20 button in the north, 40 by 30 in the
    // west, 30 by 20 in the east. A strip is its thickest box (one pixel more,
    // for the far edge) plus a margin of 4 on each side: north 29 high, west
    // 49 wide, east 39 wide. The canvas sits at (49, 29); the picture is
    // 49 + 200 + 39 by 29 + 100. Boxes are centred along their strips.
    std::string commands = fillRect(0, 0, 200, 100, "red") +
                           "GRect.create(\"0x9\", 100, 100)\nGObject.setLocation(\"0x9\", 180, 80)\n"
                           "GObject.setColor(\"0x9\", \"blue\")\nGObject.setFilled(\"0x9\", true)\n"
                           "GCompound.add(\"0x2\", \"0x9\")\n" +
                           button("0x5", 60, 20) + addToRegion("0x5", "NORTH") + button("0x6", 40, 30) +
                           addToRegion("0x6", "west") + button("0x7", 30, 20) + addToRegion("0x7", " East ");
    Picture p = pictureOf(commands);
    ASSERT_EQ(p.width, 288);
    ASSERT_EQ(p.height, 129);
    expectPixels(p, {
        {49, 29, RED, "the canvas's top-left corner"},
        {48, 29, REGION, "the west strip beside it"},
        {49, 28, REGION, "the north strip above it"},
        {248, 128, BLUE, "the canvas's bottom-right corner, under the square"},
        {249, 128, REGION, "the east strip: the square stops at the canvas's edge"},
        {0, 128, REGION, "the west strip's bottom"},
        {287, 0, REGION, "the north strip spans the whole width"},
    });
    // North: x = 4 + (288 - 8 - 61) / 2; west: y = 29 + 4 + (100 - 8 - 31) / 2;
    // east: x = 249 + 4, y = 29 + 4 + (100 - 8 - 21) / 2.
    expectBox(p, 113, 4, 60, 20, REGION, "north button");
    expectBox(p, 4, 63, 40, 30, REGION, "west button");
    expectBox(p, 253, 68, 30, 20, REGION, "east button");
}

TEST(BackendWindows, RegionAlignmentPlacesTheRowAlongItsSide) {
    // A 200 by 100 window, one 60 by 20 button in the region: the north and
    // south strips are 29 high and 200 wide, the west strip 69 wide beside
    // the canvas. A clear empties the canvas, not the regions.
    struct Case { const char* region; const char* alignment; std::string more; int x, y; };
    const Case cases[] = {
        {"NORTH", "LEFT", "", 4, 4},
        {"NORTH", "CENTER", "", 4 + (200 - 8 - 61) / 2, 4},
        {"NORTH", "right", "", 4 + 200 - 8 - 61, 4},
        {"NORTH", "diagonal", "", 4 + (200 - 8 - 61) / 2, 4},      // unknown: stays centred
        {"NORTH", "LEFT", "GWindow.clear(\"0x1\")\n", 4, 4},
        {"SOUTH", "LEFT", "", 4, 100 + 4},
        {"WEST", "TOP", "", 4, 4},
        {"WEST", "BOTTOM", "", 4, 4 + 100 - 8 - 21},
    };
    std::vector<std::string> commandSets;
    for (const Case& c : cases) {
        commandSets.push_back(button("0x5", 60, 20) + addToRegion("0x5", c.region) +
                              "GWindow.setRegionAlignment(\"0x1\", \"" + c.region + "\", \"" + c.alignment + "\")\n" +
                              c.more);
    }
    auto pictures = picturesOf(commandSets);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Case& c = cases[i];
        const Picture& p = pictures[i];
        std::string what = std::string(c.region) + " " + c.alignment + (c.more.empty() ? "" : " then cleared");
        bool west = std::string(c.region) == "WEST";
        EXPECT_EQ(p.width, west ? 69 + 200 : 200) << what;
        EXPECT_EQ(p.height, west ? 100 : 129) << what;
        expectBox(p, c.x, c.y, 60, 20, REGION, what);
    }
}

TEST(BackendWindows, CanvasAloneWhenTheRegionsShowNothing) {
    // Each ends with nothing that shows in a region, so the picture is the
    // 200 by 100 canvas, white with its red square.
    const std::string square = fillRect(10, 10, 20, 20, "red");
    struct Case { const char* name; std::string commands; };
    const Case cases[] = {
        {"removed again", button("0x5", 60, 20) + addToRegion("0x5", "NORTH") +
                              "GWindow.removeFromRegion(\"0x1\", \"0x5\", \"NORTH\")\n"},
        {"deleted", button("0x5", 60, 20) + addToRegion("0x5", "SOUTH") + "GObject.delete(\"0x5\")\n"},
        {"hidden", button("0x5", 60, 20) + addToRegion("0x5", "EAST") + "GObject.setVisible(\"0x5\", false)\n"},
        {"the canvas's own place", button("0x5", 60, 20) + addToRegion("0x5", "CENTER")},
        {"no such region", button("0x5", 60, 20) + addToRegion("0x5", "UP")},
        {"moved to another region, then removed", button("0x5", 60, 20) + addToRegion("0x5", "WEST") +
                              addToRegion("0x5", "NORTH") + "GWindow.removeFromRegion(\"0x1\", \"0x5\", \"NORTH\")\n"},
        {"removed from a region it is not in", button("0x5", 60, 20) +
                              "GWindow.removeFromRegion(\"0x1\", \"0x5\", \"NORTH\")\n"},
    };
    std::vector<std::string> commandSets;
    for (const Case& c : cases) commandSets.push_back(square + c.commands);
    auto pictures = picturesOf(commandSets);
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i].width, 200) << cases[i].name;
        EXPECT_EQ(pictures[i].height, 100) << cases[i].name;
        if (pictures[i].pixels.size() != 200u * 100u) continue;
        EXPECT_EQ(hex(pictures[i].at(15, 15)), hex(RED)) << cases[i].name;
        EXPECT_EQ(hex(pictures[i].at(100, 50)), hex(WHITE)) << cases[i].name;
    }
}

TEST(BackendWindows, WrittenWhenAWindowClosesAndWhenTheBackEndEnds) {
    struct Case {
        const char* name;
        std::string ending;
    };
    const std::vector<Case> cases = {{"end of input", ""},
                                     {"exit command", "GWindow.exitGraphics()\nGWindow.getScreenWidth()\n"}};
    for (auto& c : cases) {
        TempFolder dir;
        std::string commands =
            openWindow(30, 20) + fillRect(0, 0, 30, 20, "red", "0x5") + "GWindow.close(\"0x1\")\nGWindow.delete(\"0x1\")\n" +
            "GCompound.create(\"0x12\")\nGWindow.create(\"0x11\", 40, 10, \"0x12\")\n" + c.ending;
        auto r = runCommands(commands, {"TVK_PICTURE_DIR=" + dir.path});
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:ok", "result:ok"})) << c.name;
        auto pictures = readPictures({dir.file("backendtest-1.png"), dir.file("backendtest-2.png")});
        const Picture &first = pictures[0], &second = pictures[1];
        EXPECT_EQ(first.width, 30) << c.name;
        ASSERT_EQ(first.pixels.size(), 600u) << c.name;
        EXPECT_EQ(first.at(29, 19), RED) << c.name;
        EXPECT_EQ(second.width, 40) << c.name;
        EXPECT_EQ(second.height, 10) << c.name;
        // Only the two pictures: the temporary files were renamed into place.
        EXPECT_EQ(std::system(("test $(ls -A '" + dir.path + "' | wc -l) -eq 2").c_str()), 0) << c.name;
    }
}

// A back end that writes its pictures into folder.
Launch picturesInto(const TempFolder& folder) {
    Launch launch;
    launch.env = {"TVK_PICTURE_DIR=" + folder.path};
    return launch;
}

// Opens a 20 by 20 window painted blue, whose picture is written when the
// back end ends, and waits until the back end has drawn it.
void paintBlueWindow(BackendProcess& backend) {
    backend.send(openWindow(20, 20) + fillRect(0, 0, 20, 20, "blue", "0x5") + "GWindow.getScreenHeight()\n");
    ASSERT_EQ(backend.readLine(), "result:ok");
    ASSERT_EQ(backend.readLine(), "result:1080");
}

void expectBluePicture(const std::string& path) {
    Picture p = readPicture(path);
    ASSERT_EQ(p.pixels.size(), 400u);
    EXPECT_EQ(p.at(10, 10), BLUE);
}

TEST(BackendWindows, TerminationSignalWritesPicturesAndEnds) {
    TempFolder dir;
    BackendProcess backend(picturesInto(dir));
    ASSERT_NO_FATAL_FAILURE(paintBlueWindow(backend));
    backend.signal(SIGTERM);
    auto r = backend.finish(20);
    EXPECT_FALSE(r.timedOut);
    expectBluePicture(dir.file("backendtest-1.png"));
}

// Commands still in the pipe when the back end is ended by a signal are run
// first: a back end someone stopped (SIGSTOP) before it read the program's
// last lines, and then sent SIGTERM and SIGCONT as the program's end does,
// delivers that console text and that drawing before it says all is
// delivered, instead of finishing without them.
TEST(BackendWindows, TerminationSignalRunsTheCommandsStillInThePipeFirst) {
    TempFolder dir;
    Launch launch = picturesInto(dir);
    launch.consoleFds = true;
    BackendProcess backend(launch);
    ASSERT_NO_FATAL_FAILURE(paintBlueWindow(backend));
    backend.signal(SIGSTOP);
    // Less than a pipe holds, so that all of it is in the pipe while the back end is stopped.
    const int LINES = 600;
    std::string commands;
    for (int i = 1; i <= LINES; ++i) {
        commands += "QVRConsole.print(\"line " + std::to_string(i) + "\",false)\nQVRConsole.println()\n";
    }
    backend.send(commands + fillRect(0, 0, 20, 20, "red", "0x6"));
    backend.deliver();
    backend.closeInput();
    backend.signal(SIGTERM);
    backend.signal(SIGCONT);
    auto r = backend.finish(20);
    EXPECT_FALSE(r.timedOut);
    std::vector<std::string> lines = splitLines(r.console);
    ASSERT_EQ(lines.size(), size_t(LINES));
    EXPECT_EQ(lines.back(), "line " + std::to_string(LINES));
    Picture p = readPicture(dir.file("backendtest-1.png"));
    ASSERT_EQ(p.pixels.size(), 400u);
    EXPECT_EQ(p.at(10, 10), RED);
}

// Links planted in a shared picture folder, one where a guessable temporary
// name would be (the back end's process number in it) and one in the
// picture's own place, must not turn the write onto the file they point at.
TEST(BackendWindows, LinksPlantedInThePictureFolderAreNotWrittenThrough) {
    TempFolder dir, elsewhere;
    std::string victim = elsewhere.file("victim.txt");
    writeWholeFile(victim, "untouched");
    BackendProcess backend(picturesInto(dir));
    ASSERT_NO_FATAL_FAILURE(paintBlueWindow(backend));
    std::string atTemporary = dir.file(".backendtest-1.png." + std::to_string(backend.processId()) + ".tmp");
    std::string atPicture = dir.file("backendtest-1.png");
    ASSERT_EQ(symlink(victim.c_str(), atTemporary.c_str()), 0);
    ASSERT_EQ(symlink(victim.c_str(), atPicture.c_str()), 0);
    auto r = backend.finish();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readWholeFile(victim), "untouched");
    char target[4096] = {};
    ASSERT_GT(readlink(atTemporary.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), victim);
    // The picture replaced the link in its own place, as a file of its own.
    struct stat st;
    ASSERT_EQ(lstat(atPicture.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    expectBluePicture(atPicture);
    // Nothing else was left behind: the picture and the planted link.
    EXPECT_EQ(std::system(("test $(ls -A '" + dir.path + "' | wc -l) -eq 2").c_str()), 0);
}

TEST(BackendWindows, OffScreenTheFirstWindowSaysOnceHowToKeepItsPicture) {
    TempFolder dir;
    const std::string twoWindows = openWindow(10, 10) + renameId(renameId(openWindow(10, 10), "0x1", "0x3"), "0x2", "0x4");
    EXPECT_EQ(runCommands(twoWindows).err,
              "tvk.jar: no display, so windows are drawn off screen; set TVK_PICTURE_DIR=<folder> to keep each "
              "window's picture there\n");
    EXPECT_EQ(runCommands(twoWindows, {"TVK_PICTURE_DIR=" + dir.path}).err, "");
}

}  // namespace
