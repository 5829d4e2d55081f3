/*
 * The back end's window commands: drawing onto a window's paint layer, and
 * the pictures written when a window closes or the back end ends.
 */
#include <csignal>  // SIGTERM, the termination signal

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

TEST(BackendWindows, TerminationSignalWritesPicturesAndEnds) {
    TempFolder dir;
    Launch launch;
    launch.env = {"TVK_PICTURE_DIR=" + dir.path};
    BackendProcess backend(launch);
    backend.send(openWindow(20, 20) + fillRect(0, 0, 20, 20, "blue", "0x5") + "GWindow.getScreenHeight()\n");
    ASSERT_EQ(backend.readLine(), "result:ok");
    ASSERT_EQ(backend.readLine(), "result:1080");
    backend.signal(SIGTERM);
    auto r = backend.finish(20);
    EXPECT_FALSE(r.timedOut);
    Picture p = readPicture(dir.file("backendtest-1.png"));
    ASSERT_EQ(p.pixels.size(), 400u);
    EXPECT_EQ(p.at(10, 10), BLUE);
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
