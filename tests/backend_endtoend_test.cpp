/*
 * Programs built with the library, end to end against the back end: the
 * real launch and link, the console, timers, compounds and the checkerboard.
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

// The program's status arrives only once its back end has written all the
// console text: a plain redirection holds all of it then.
TEST(BackendEndToEnd, ConsoleTextIsCompleteInARedirectedFileWhenTheStatusArrives) {
    TempFolder dir;
    BuiltProgram program(TVK_CONSOLE_PROGRAM);
    std::string command = "cd '" + program.folder + "' && printf 'Ada\\n' | ./" + program.name + " >'" +
                          dir.file("out.txt") + "' 2>'" + dir.file("err.txt") + "'";
    int status = std::system(command.c_str());
    std::string out = readFile(dir.file("out.txt"));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(dir.file("err.txt"));
    EXPECT_EQ(out, "Hello \\ there\nName? Hi Ada\ntick 65 mine\ntick 65 mine\nAgain? ");
}

// Console text that cannot be written (standard output closed, or a full
// device) is a failure, said in one line with the system's reason, as cat
// says it.
TEST(BackendEndToEnd, ConsoleTextThatCannotBeWrittenEndsInOneLineAndAFailure) {
    struct Case {
        const char* redirection;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {">&-", "Bad file descriptor"},
        {">/dev/full", "No space left on device"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        BuiltProgram program(TVK_CONSOLE_PROGRAM);
        std::string command = "cd '" + program.folder + "' && printf 'Ada\\n' | ./" + program.name + " " +
                              c.redirection + " 2>'" + dir.file("err.txt") + "'";
        int status = std::system(command.c_str());
        std::string err = readFile(dir.file("err.txt"));
        ASSERT_TRUE(WIFEXITED(status)) << c.redirection;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.redirection << ": " << err;
        // The program's own error text and its notice of the closed console, then the one line.
        std::string line = program.name + ": could not write console text: " + c.reason + "\n";
        EXPECT_EQ(err.rfind("err\n", 0), 0u) << c.redirection << ": " << err;
        EXPECT_EQ(err.find(line), err.size() - line.size()) << c.redirection << ": " << err;
        EXPECT_EQ(err.find("could not write"), err.rfind("could not write")) << c.redirection << ": " << err;
    }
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
    TempFolder dir;
    BuiltProgram program(TVK_CHECKERBOARD);
    std::string command = "cd '" + program.folder + "' && printf '\\n' | TVK_PICTURE_DIR='" + dir.path +
                          "' ./checkerboard > '" + dir.file("out.txt") + "'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string out = readFile(dir.file("out.txt"));
    EXPECT_NE(out.find("Program finished. Press ENTER to close window(s)"), std::string::npos) << out;
    // The program has waited for its back end: the picture is there with its status.
    expectCheckerboard(readPicture(dir.file("checkerboard-1.png")));
}
#endif

}  // namespace
