/*
 * Programs built with the library, end to end against the back end: the
 * real launch and link, the console, timers, compounds, controls with their
 * events, regions and dialogs, and the checkerboard.
 */
#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

// A program built with the library: the folder that holds it, where it finds tvk.jar, and its file name.
struct BuiltProgram {
    explicit BuiltProgram(const std::string& path)
        : folder(path.substr(0, path.rfind('/'))), name(path.substr(path.rfind('/') + 1)) {}
    std::string folder, name;
};

#ifdef TVK_CONSOLE_PROGRAM
TEST(BackendEndToEnd, ConsoleAndTimerProgramRunsAndEndsWhenInputEnds) {
    TempFolder dir;
    BuiltProgram program(TVK_CONSOLE_PROGRAM);
    // The back end holds the program's output open: "cat" ends only when both have ended.
    std::string command = "cd '" + program.folder + "' && printf 'Ada\\n' | ./" + program.name + " 2>'" +
                          dir.file("err.txt") + "' | cat > '" + dir.file("out.txt") + "'; exit \\${PIPESTATUS[1]}";
    int status = std::system(("bash -c \"" + command + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string errText = readFile(dir.file("err.txt"));
    EXPECT_EQ(readFile(dir.file("out.txt")), "Hello \\ there\nName? Hi Ada\ntick 65 mine\ntick 65 mine\nAgain? ");
    EXPECT_EQ(errText.rfind("err\n", 0), 0u) << errText;
}
#endif

#ifdef TVK_GRAPHICS_PROGRAM
TEST(BackendEndToEnd, CompoundsAndATurnedRectangleFromALibraryProgram) {
    TempFolder dir;
    BuiltProgram program(TVK_GRAPHICS_PROGRAM);
    std::string command = "cd '" + program.folder + "' && TVK_PICTURE_DIR='" + dir.path + "' ./" + program.name +
                          " </dev/null | cat > '" + dir.file("out.txt") + "'; exit \\${PIPESTATUS[0]}";
    int status = std::system(("bash -c \"" + command + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(dir.file("out.txt")), "contains 1 0\n");
    Picture p = readPicture(dir.file(program.name + "-1.png"));
    ASSERT_EQ(p.pixels.size(), 200u * 100u);
    expectPixels(p, {
        {40, 25, RED, "first rectangle of the compound, moved with it"},
        {90, 25, BLUE, "second rectangle of the compound"},
        {65, 25, WHITE, "the gap between them"},
        {5, 5, WHITE, "outside the compound"},
        {155, 60, GREEN, "the turned rectangle, now above its corner"},
        {170, 85, WHITE, "where it lay before it was turned"},
    });
}
#endif

#ifdef TVK_CONTROLS_PROGRAM
TEST(BackendEndToEnd, ScriptedUserWorksTheControlsAndAnswersTheDialogs) {
    TempFolder dir;
    BuiltProgram program(TVK_CONTROLS_PROGRAM);
    // A click on the button (named by its action command) and on the check
    // box (by its label), then the answers of the two dialogs.
    writeFile(dir.file("script"), "action start\naction Loud\nanswer Ada\nanswer 0\n");
    std::string command = "cd '" + program.folder + "' && TVK_PICTURE_DIR='" + dir.path + "' TVK_SCRIPT='" +
                          dir.file("script") + "' ./" + program.name + " </dev/null | cat > '" +
                          dir.file("out.txt") + "'; exit \\${PIPESTATUS[0]}";
    int status = std::system(("bash -c \"" + command + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(dir.file("out.txt")),
              "action start from go\naction Loud from loud\nloud true\nname Ada\nsure 1\n");

    // The canvas (200 by 100) lies below the north strip, which is as high as
    // the 70 by 20 check box (one more for its far edge) and a margin of 4
    // above and below: 29. The south strip holds the label below the canvas.
    Picture p = readPicture(dir.file(program.name + "-1.png"));
    ASSERT_EQ(p.width, 200);
    ASSERT_GT(p.height, 129);
    ASSERT_EQ(p.pixels.size(), static_cast<size_t>(p.width) * p.height);
    expectPixels(p, {
        {0, 0, REGION, "the north strip's corner"},
        {4, 4, EDGE, "the check box, aligned left, top-left corner"},
        {74, 24, EDGE, "its bottom-right corner"},
        {70, 20, FACE, "its face"},
        {0, 29, WHITE, "the canvas's top-left corner"},
        {20, 59, EDGE, "the button at (20, 30) on the canvas: its top-left corner"},
        {80, 79, EDGE, "its bottom-right corner"},
        {75, 74, FACE, "its face"},
        {150, 100, WHITE, "the canvas beside it"},
        {0, 129, REGION, "the south strip's left end"},
    });
    int text = 0;
    for (int y = 129; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) text += p.at(x, y) == BLACK;
    }
    EXPECT_GT(text, 20) << "the label's glyphs are missing from the south strip";
}
#endif

#ifdef TVK_CHECKERBOARD
// With ENTER piped in.
TEST(BackendEndToEnd, CheckerboardPaintsItsBoardAndEndsOnEnter) {
    TempFolder dir;
    BuiltProgram program(TVK_CHECKERBOARD);
    // Reading the program's output to its end waits for the back end too, which holds it open.
    std::string command = "cd '" + program.folder + "' && printf '\\n' | TVK_PICTURE_DIR='" + dir.path +
                          "' ./checkerboard > '" + dir.file("out.txt") + "'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string out = readFile(dir.file("out.txt"));
    EXPECT_NE(out.find("Program finished. Press ENTER to close window(s)"), std::string::npos) << out;
    // The picture may still be on its way when the program has ended: wait for the file.
    std::string picture = dir.file("checkerboard-1.png");
    for (int i = 0; i < 1200 && access(picture.c_str(), R_OK) != 0; ++i) usleep(50000);
    expectCheckerboard(readPicture(picture));
}
#endif

}  // namespace
