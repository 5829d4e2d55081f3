/*
 * Programs built with the library, end to end against the back end: the
 * real launch and link, the console, timers, compounds and the checkerboard.
 */
#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

#ifdef TVK_CONSOLE_PROGRAM
TEST(BackendEndToEnd, ConsoleAndTimerProgramRunsAndEndsWhenInputEnds) {
    TempDir dir;
    std::string program = TVK_CONSOLE_PROGRAM;
    std::string folder = program.substr(0, program.rfind('/'));
    std::string name = program.substr(program.rfind('/') + 1);
    // The back end holds the program's output open: "cat" ends only when both have ended.
    std::string command = "cd '" + folder + "' && printf 'Ada\\n' | ./" + name + " 2>'" + dir.file("err.txt") +
                          "' | cat > '" + dir.file("out.txt") + "'; exit \\${PIPESTATUS[1]}";
    int status = std::system(("bash -c \"" + command + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream out(dir.file("out.txt")), err(dir.file("err.txt"));
    std::string outText((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    std::string errText((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_EQ(outText, "Hello \\ there\nName? Hi Ada\ntick 65 mine\ntick 65 mine\nAgain? ");
    EXPECT_EQ(errText.rfind("err\n", 0), 0u) << errText;
}
#endif

#ifdef TVK_GRAPHICS_PROGRAM
TEST(BackendEndToEnd, CompoundsAndATurnedRectangleFromALibraryProgram) {
    TempDir dir;
    std::string program = TVK_GRAPHICS_PROGRAM;
    std::string folder = program.substr(0, program.rfind('/'));
    std::string name = program.substr(program.rfind('/') + 1);
    std::string command = "cd '" + folder + "' && TVK_PICTURE_DIR='" + dir.path + "' ./" + name +
                          " </dev/null | cat > '" + dir.file("out.txt") + "'; exit \\${PIPESTATUS[0]}";
    int status = std::system(("bash -c \"" + command + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream out(dir.file("out.txt"));
    std::string outText((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(outText, "contains 1 0\n");
    Picture p = readPicture(dir.file(name + "-1.png"));
    ASSERT_EQ(p.pixels.size(), 200u * 100u);
    struct Probe {
        int x, y;
        uint32_t rgb;
        const char* what;
    };
    const std::vector<Probe> probes = {
        {40, 25, RED, "first rectangle of the compound, moved with it"},
        {90, 25, BLUE, "second rectangle of the compound"},
        {65, 25, WHITE, "the gap between them"},
        {5, 5, WHITE, "outside the compound"},
        {155, 60, GREEN, "the turned rectangle, now above its corner"},
        {170, 85, WHITE, "where it lay before it was turned"},
    };
    for (auto& probe : probes) {
        EXPECT_EQ(hex(p.at(probe.x, probe.y)), hex(probe.rgb)) << probe.what;
    }
}
#endif

#ifdef TVK_CHECKERBOARD
// With ENTER piped in.
TEST(BackendEndToEnd, CheckerboardPaintsItsBoardAndEndsOnEnter) {
    TempDir dir;
    std::string program = TVK_CHECKERBOARD;
    std::string folder = program.substr(0, program.rfind('/'));
    // Reading the program's output to its end waits for the back end too, which holds it open.
    std::string command = "cd '" + folder + "' && printf '\\n' | TVK_PICTURE_DIR='" + dir.path +
                          "' ./checkerboard > '" + dir.file("out.txt") + "'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dir.file("out.txt"));
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("Program finished. Press ENTER to close window(s)"), std::string::npos) << out;
    // The picture may still be on its way when the program has ended: wait for the file.
    std::string picture = dir.file("checkerboard-1.png");
    for (int i = 0; i < 1200 && access(picture.c_str(), R_OK) != 0; ++i) usleep(50000);
    Picture p = readPicture(picture);
    ASSERT_EQ(p.width, 800);
    ASSERT_EQ(p.height, 600);
    int wrong = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            uint32_t expected = ((x / 100) + (y / 75)) % 2 == 0 ? RED : BLACK;
            if (p.at(x, y) != expected && wrong++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << hex(p.at(x, y));
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(p.at(0, 0), RED);
}
#endif

}  // namespace
