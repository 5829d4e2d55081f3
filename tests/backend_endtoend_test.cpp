/*
 * Programs built with the library, end to end against the back end: the
 * real launch and link, the console, timers, compounds, one shape of each
 * kind, controls with their events, regions and dialogs, and the checkerboard.
 */
#include <linux/capability.h>   // CAP_DAC_OVERRIDE: root writes into any folder
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>             // symlink

#include <algorithm>   // std::mismatch
#include <cstdio>      // std::sscanf
#include <filesystem>
#include <functional>
#include <map>

#include <sys/stat.h>

#include "support/backend_driver.h"
#include "support/running_program.h"

using namespace backend_driver;

namespace {

// A program built with the library: the folder that holds it, where it finds tvk.jar, and its file name.
struct BuiltProgram {
    explicit BuiltProgram(const std::string& path)
        : folder(path.substr(0, path.rfind('/'))), name(path.substr(path.rfind('/') + 1)) {}
    std::string folder, name;
};

// What a graphics program printed and the exit status of its run.
struct ProgramRun {
    int status = -1;
    std::string out;
};

// Runs the program with `cwd` as its current folder and its pictures kept in
// `pictures`. Its output is read to the end, which waits for its back end too.
ProgramRun runGraphicsProgram(const BuiltProgram& program, const std::string& cwd, const TempFolder& pictures) {
    std::string out = pictures.file("out.txt");
    std::string command = "cd '" + cwd + "' && TVK_PICTURE_DIR='" + pictures.path + "' '" + program.folder + "/" +
                          program.name + "' </dev/null | cat > '" + out + "'; exit \\${PIPESTATUS[0]}";
    int status = std::system(("bash -c \"" + command + "\"").c_str());
    ProgramRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readWholeFile(out);
    return run;
}

// The exit status of a command run by the shell, 128 + the signal for one
// that a signal ended.
int shellStatus(const std::string& command) {
    int status = std::system(("bash -c \"" + command + "\"").c_str());
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first byte at which two texts differ (the shorter one's size when one begins the other).
size_t firstDifference(const std::string& a, const std::string& b) {
    return size_t(std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first - a.begin());
}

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
    std::string errText = readWholeFile(dir.file("err.txt"));
    EXPECT_EQ(readWholeFile(dir.file("out.txt")), "Hello \\ there\nName? Hi Ada\ntick 65 mine\ntick 65 mine\nAgain? ");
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
    std::string out = readWholeFile(dir.file("out.txt"));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readWholeFile(dir.file("err.txt"));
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
        std::string err = readWholeFile(dir.file("err.txt"));
        ASSERT_TRUE(WIFEXITED(status)) << c.redirection;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.redirection << ": " << err;
        // The program's own error text and its notice of the closed console, then the one line.
        std::string line = program.name + ": could not write console text: " + c.reason + "\n";
        EXPECT_EQ(err.rfind("err\n", 0), 0u) << c.redirection << ": " << err;
        EXPECT_EQ(err.find(line), err.size() - line.size()) << c.redirection << ": " << err;
        EXPECT_EQ(err.find("could not write"), err.rfind("could not write")) << c.redirection << ": " << err;
    }
}

// A script that is no regular file is said once, first, and the program runs
// as it does without one, to its normal end.
TEST(BackendEndToEnd, AScriptThatIsNoFileIsSaidOnceAndTheProgramRunsWithoutIt) {
    TempFolder dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string script : {"/dev/zero", "/dev/urandom", fifo.c_str()}) {
        TempFolder run;
        RunningProgram program(TVK_CONSOLE_PROGRAM, {"TVK_SCRIPT=" + script}, run);
        pid_t backend = program.backend(30);
        EXPECT_GT(backend, 0) << script;
        program.type("Ada\n");
        program.closeInput();
        int status = program.wait(60);
        EXPECT_EQ(status, 0) << script;
        EXPECT_EQ(program.output(), "Hello \\ there\nName? Hi Ada\ntick 65 mine\ntick 65 mine\nAgain? ") << script;
        std::string err = program.errors();
        EXPECT_EQ(err.substr(0, err.find('\n') + 1),
                  "tvk.jar: TVK_SCRIPT=" + script + " is not read (it is " +
                      (script == fifo ? "a named pipe" : "a character device") +
                      ", not a regular file); the program runs without a script\n")
            << script;
        EXPECT_EQ(err.find("TVK_SCRIPT"), err.rfind("TVK_SCRIPT")) << script << ": " << err;
        if (backend > 0 && !processEnds(backend, 10)) {
            ADD_FAILURE() << script << ": the back end is still running";
            kill(backend, SIGKILL);
        }
    }
}

// An options file (~/.tvk) that is no regular file, which would hold the
// start for ever (a named pipe nobody writes) or never end (a device), is
// said once, first, and the program runs without it, to its normal end.
TEST(BackendEndToEnd, AnOptionsFileThatIsNoFileIsSaidOnceAndTheProgramRunsWithoutIt) {
    struct Case {
        const char* kind;
        std::function<int(const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"a named pipe", [](const std::string& path) { return mkfifo(path.c_str(), 0600); }},
        {"a character device", [](const std::string& path) { return symlink("/dev/zero", path.c_str()); }},
    };
    for (const Case& c : cases) {
        TempFolder home, run;
        const std::string options = home.file(".tvk");
        ASSERT_EQ(c.make(options), 0) << c.kind;
        RunningProgram program(TVK_CONSOLE_PROGRAM, {"HOME=" + home.path}, run);
        program.type("Ada\n");
        program.closeInput();
        int status = program.wait(30);
        EXPECT_EQ(status, 0) << c.kind;
        if (status < 0) program.signal(SIGKILL);
        EXPECT_EQ(program.output(), "Hello \\ there\nName? Hi Ada\ntick 65 mine\ntick 65 mine\nAgain? ") << c.kind;
        std::string err = program.errors();
        EXPECT_EQ(err.substr(0, err.find('\n') + 1),
                  BuiltProgram(TVK_CONSOLE_PROGRAM).name + ": the options file " + options + " is not read (it is " +
                      c.kind + ", not a regular file); the program runs without it\n")
            << c.kind;
        EXPECT_EQ(err.find("options file"), err.rfind("options file")) << c.kind << ": " << err;
    }
}

// A program stopped while its back end waits (for console input that does not
// come, or before it has read anything) takes its back end with it, also
// one that someone has stopped (SIGSTOP) when the program ends by a signal
// it can catch.
TEST(BackendEndToEnd, AStoppedProgramLeavesNoBackEndBehind) {
    TempFolder dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        int signal;
        std::vector<std::string> env;
        bool backendStopped;
    };
    const std::vector<Case> cases = {
        {SIGTERM, {}, false},
        {SIGKILL, {}, false},
        {SIGTERM, {"TVK_SCRIPT=" + fifo}, false},
        {SIGKILL, {"TVK_SCRIPT=" + fifo}, false},
        {SIGTERM, {}, true},
        {SIGINT, {}, true},
        {SIGHUP, {}, true},
    };
    for (const Case& c : cases) {
        std::string name = std::string(strsignal(c.signal)) + (c.env.empty() ? "" : ", " + c.env[0]) +
                           (c.backendStopped ? ", the back end stopped" : "");
        TempFolder run;
        RunningProgram program(TVK_CONSOLE_PROGRAM, c.env, run);
        pid_t backend = program.backend(30);
        ASSERT_GT(backend, 0) << name;
        // The back end is at work: it has printed and now waits for the name.
        EXPECT_TRUE(program.waitForOutput("Name? ", 30)) << name;
        if (c.backendStopped) kill(backend, SIGSTOP);
        program.signal(c.signal);
        EXPECT_EQ(program.wait(10), 128 + c.signal) << name;
        if (!processEnds(backend, 10)) {
            ADD_FAILURE() << name << ": the back end is still running";
            kill(backend, SIGKILL);
        }
    }
}
#endif

#ifdef TVK_TEXT_PROGRAM
// Console text reaches both streams exactly as printed, a backslash that
// ends a piece included: cout's 5,000 backslashes go out in pieces of 1,024
// characters, and cerr's a\b one character at a time.
TEST(BackendEndToEnd, ConsoleTextEndingInABackslashArrivesByteForByte) {
    TempFolder dir;
    RunningProgram program(TVK_TEXT_PROGRAM, {}, dir);
    program.closeInput();
    EXPECT_EQ(program.wait(60), 0) << program.errors();
    const std::string expected = std::string(5000, '\\') + "\nC:\\\n";
    std::string out = program.output();
    EXPECT_EQ(out.size(), expected.size()) << "bytes on standard output";
    EXPECT_TRUE(out == expected) << "standard output differs at byte " << firstDifference(out, expected);
    EXPECT_EQ(program.errors(), "a\\b\n");
}
#endif

#ifdef TVK_END_PROGRAM
// "line 1" to "line <count>", as the end program prints them.
std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// A reader that starts 10 seconds late gets every line, and the program
// succeeds: its back end waits for the reader, as cat would.
TEST(BackendEndToEnd, AReaderThatStartsLateGetsEveryLine) {
    TempFolder dir;
    BuiltProgram program(TVK_END_PROGRAM);
    std::string command = "cd '" + program.folder + "' && ./" + program.name + " 10000 return | (sleep 10; cat > '" +
                          dir.file("out.txt") + "'); exit \\${PIPESTATUS[0]}";
    EXPECT_EQ(shellStatus(command), 0);
    EXPECT_TRUE(readWholeFile(dir.file("out.txt")) == numberedLines(10000)) << "the lines read are not all the lines written";
}

// Error text that cannot be written fails the program as console text on
// standard output does: with standard error closed, or with its reader gone
// after the first line. Nothing can be said about it, since standard error
// is what failed, and standard output is still written whole. An uncaught
// error then still ends the program by its abort, not by the SIGPIPE of the
// runtime's words.
TEST(BackendEndToEnd, ErrorTextThatCannotBeWrittenMakesTheStatusAFailure) {
    struct Case {
        const char* how;
        const char* end;            // how the program ends
        const char* redirection;    // of both streams, standard output to out.txt
        int status;
    };
    const std::vector<Case> cases = {
        {"standard error closed", "return", "> out.txt 2>&-", 1},
        {"its reader gone after one line", "return", "2>&1 > out.txt | head -1 > /dev/null", 1},
        {"its reader gone, then an uncaught error", "error", "2>&1 > out.txt | head -1 > /dev/null",
         128 + SIGABRT},
    };
    const int count = 20000;    // far more than a pipe holds once its reader is gone
    for (const Case& c : cases) {
        TempFolder dir;
        BuiltProgram program(TVK_END_PROGRAM);
        std::string command = "cd '" + dir.path + "' && '" + program.folder + "/" + program.name + "' " +
                              std::to_string(count) + " " + c.end + " errors " + c.redirection +
                              "; exit \\${PIPESTATUS[0]}";
        EXPECT_EQ(shellStatus(command), c.status) << c.how;
        EXPECT_TRUE(readWholeFile(dir.file("out.txt")) == numberedLines(count))
            << c.how << ": the lines written are not all the lines printed";
    }
}

// However the program ends, every line it wrote is in the file when its
// status arrives, and the crash report, when switched on, follows on
// standard error; when it is off, standard error has the runtime's own
// message, once.
TEST(BackendEndToEnd, EveryLineIsWrittenHoweverTheProgramEnds) {
    struct Case {
        const char* how;
        int status;
        std::string message;    // on standard error without the report
    };
    const std::vector<Case> cases = {
        {"error", 128 + SIGABRT,
         "terminate called after throwing an instance of 'ErrorException'\n"
         "  what():  Error: the program failed after its last line\n"},
        {"throw", 128 + SIGABRT,
         "terminate called after throwing an instance of 'std::runtime_error'\n"
         "  what():  the program failed after its last line\n"},
        {"abort", 128 + SIGABRT, ""},
        {"segv", 128 + SIGSEGV, ""}};
    const std::string lines = numberedLines(10000);
    for (const Case& c : cases) {
        for (bool reports : {false, true}) {
            std::string name = std::string(c.how) + (reports ? " with the report" : " without the report");
            TempFolder dir;
            BuiltProgram program(TVK_END_PROGRAM);
            std::string command = "cd '" + program.folder + "' && ./" + program.name + " 10000 " + c.how +
                                  (reports ? " reports" : "") + " > '" + dir.file("out.txt") + "' 2> '" +
                                  dir.file("err.txt") + "'";
            EXPECT_EQ(shellStatus(command), c.status) << name;
            std::string out = readWholeFile(dir.file("out.txt"));
            EXPECT_EQ(splitLines(out).size(), 10000u) << name;
            EXPECT_TRUE(out == lines) << name << ": the lines written are not all the lines printed";
            std::string err = readWholeFile(dir.file("err.txt"));
            EXPECT_EQ(err.find(" *** CORVANE-ASHMERE C++ LIBRARY") != std::string::npos, reports) << name << ": " << err;
            if (!reports) {
                EXPECT_EQ(err, c.message) << name;
            }
        }
    }
}
#endif

#ifdef TVK_STDIO_PROGRAM
// What the stdio program writes in `rounds` rounds, standard output and
// error together, in the program's order.
std::string textInTurn(int rounds) {
    std::string text;
    for (int i = 1; i <= rounds; ++i) {
        for (const char* writer : {"cout", "printf", "puts", "cerr", "fprintf"}) {
            text += std::string(writer) + " " + std::to_string(i) + "\n";
        }
    }
    return text + "last words";
}

// printf, puts and fprintf(stderr, ...) take their places among cout's and
// cerr's lines, in a file and through a pipe alike, and printf's last words,
// still without their newline, arrive however the program ends.
TEST(BackendEndToEnd, CStreamsKeepTheirOrderWithCoutAndCerrHoweverTheProgramEnds) {
    struct Case {
        const char* how;
        int status;
    };
    const std::vector<Case> cases = {{"return", 0}, {"exit", 0}, {"abort", 128 + SIGABRT}};
    const std::vector<std::pair<const char*, const char*>> outputs = {
        {"a file", " > '@' 2>&1"}, {"a pipe", " 2>&1 | cat > '@'; exit \\${PIPESTATUS[0]}"}};
    const std::string expected = textInTurn(20);
    for (const Case& c : cases) {
        for (const auto& output : outputs) {
            std::string name = std::string(c.how) + " into " + output.first;
            TempFolder dir;
            BuiltProgram program(TVK_STDIO_PROGRAM);
            std::string redirection = output.second;
            redirection.replace(redirection.find('@'), 1, dir.file("out.txt"));
            std::string command =
                "cd '" + program.folder + "' && ./" + program.name + " write 20 " + c.how + " </dev/null" + redirection;
            EXPECT_EQ(shellStatus(command), c.status) << name;
            std::string out = readWholeFile(dir.file("out.txt"));
            EXPECT_TRUE(out == expected) << name << ": differs at byte " << firstDifference(out, expected) << ":\n"
                                         << out.substr(0, 400);
        }
    }
}

// scanf, cin, getchar, getline and fgets read one input, each character
// once and in order, as they would from a terminal: the newline that scanf
// leaves after its number is the next reader's.
TEST(BackendEndToEnd, CStreamsAndCinReadOneInputInOrder) {
    TempFolder dir;
    BuiltProgram program(TVK_STDIO_PROGRAM);
    std::string command = "cd '" + program.folder + "' && printf '12 apples\\n7\\nsecond line\\nthird\\n' | ./" +
                          program.name + " read > '" + dir.file("out.txt") + "' 2>&1";
    EXPECT_EQ(shellStatus(command), 0);
    EXPECT_EQ(readWholeFile(dir.file("out.txt")), "Number? 12 [apples] 10 7 [] [second line] [third] then -1\n");
}
#endif

#ifdef TVK_GRAPHICS_PROGRAM
// A picture that cannot be written (the folder is read-only) is said with
// the system's reason and fails the program; nothing is left in the folder.
TEST(BackendEndToEnd, APictureThatCannotBeWrittenSaysWhyAndFailsTheProgram) {
    // Root writes into any folder: its children here go without that right.
    if (geteuid() == 0 && prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0) {
        GTEST_SKIP() << "running as root, and root's right to write anywhere cannot be dropped";
    }
    TempFolder dir;
    std::string readOnly = dir.file("pictures");
    ASSERT_EQ(mkdir(readOnly.c_str(), 0555), 0);
    BuiltProgram program(TVK_GRAPHICS_PROGRAM);
    std::string command = "cd '" + program.folder + "' && TVK_PICTURE_DIR='" + readOnly + "' ./" + program.name +
                          " </dev/null > '" + dir.file("out.txt") + "' 2> '" + dir.file("err.txt") + "'";
    EXPECT_EQ(shellStatus(command), 1);
    EXPECT_EQ(readWholeFile(dir.file("err.txt")),
              "tvk.jar: could not write the picture " + readOnly + "/" + program.name + "-1.png: Permission denied\n");
    EXPECT_EQ(readWholeFile(dir.file("out.txt")), "contains 1 0\n");
    EXPECT_TRUE(std::filesystem::is_empty(readOnly));
    chmod(readOnly.c_str(), 0755);
}

TEST(BackendEndToEnd, CompoundsAndATurnedRectangleFromALibraryProgram) {
    TempFolder dir;
    BuiltProgram program(TVK_GRAPHICS_PROGRAM);
    ProgramRun run = runGraphicsProgram(program, program.folder, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "contains 1 0\n");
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

#ifdef TVK_LANGUAGES_PROGRAM
// A label is measured and drawn as the characters its UTF-8 bytes spell: "é"
// as wide as "e" (not as the two characters of its bytes, "Ã©"), "日" as one
// character (however the fonts show it), a byte that is no UTF-8 as U+FFFD
// with the rest as it is. The picture has the one glyph within the width answered.
TEST(BackendEndToEnd, LabelsAreMeasuredAndDrawnAsTheCharactersTheirUtf8Spells) {
    TempFolder dir;
    BuiltProgram program(TVK_LANGUAGES_PROGRAM);
    ProgramRun run = runGraphicsProgram(program, program.folder, dir);
    ASSERT_EQ(run.status, 0) << run.out;
    std::map<std::string, double> width;
    for (const std::string& line : splitLines(run.out)) {
        char name[32];
        double w;
        if (std::sscanf(line.c_str(), "width %31s %lf", name, &w) == 2) width[name] = w;
    }
    ASSERT_EQ(width.size(), 6u) << run.out;
    EXPECT_GT(width["e"], 0);
    EXPECT_EQ(width["e-acute"], width["e"]);
    EXPECT_GT(width["sun"], 0);
    EXPECT_LE(width["sun"], 44) << "one character of a 40-point font";
    EXPECT_EQ(width["japan"], 2 * width["sun"]);
    EXPECT_EQ(width["broken"], width["replacement"]);

    Picture p = readPicture(dir.file(program.name + "-1.png"));
    ASSERT_EQ(p.pixels.size(), 200u * 100u);
    int ink = 0, wide = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (p.at(x, y) != BLUE) continue;
            ++ink;
            if (x < 10 || x > 10 + width["e"]) ++wide;
        }
    }
    EXPECT_GT(ink, 50) << "the glyph is drawn";
    EXPECT_EQ(wide, 0) << "blue pixels beyond the width of one \"e\" from x 10";
}
#endif

#ifdef TVK_CONTROLS_PROGRAM
TEST(BackendEndToEnd, ScriptedUserWorksTheControlsAndAnswersTheDialogs) {
    TempFolder dir;
    BuiltProgram program(TVK_CONTROLS_PROGRAM);
    // A click on the button (named by its action command) and on the check
    // box (by its label), then the answers of the two dialogs.
    writeWholeFile(dir.file("script"), "action start\naction Loud\nanswer Ada\nanswer 0\n");
    std::string command = "cd '" + program.folder + "' && TVK_PICTURE_DIR='" + dir.path + "' TVK_SCRIPT='" +
                          dir.file("script") + "' ./" + program.name + " </dev/null | cat > '" +
                          dir.file("out.txt") + "'; exit \\${PIPESTATUS[0]}";
    int status = std::system(("bash -c \"" + command + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readWholeFile(dir.file("out.txt")),
              "action start from go\naction Loud from loud\nloud true\nname Ada\nsure 1\n");

    // The canvas (200 by 100) lies below the north strip, which is as high as
    // the 70 by 20 check box (one more for its far edge) and a margin of 4
    // above and below: 29. The check box at (4, 4) shows its 13-pixel tick
    // box 3 pixels in from its left edge, centred on its height: from (7, 7)
    // to (20, 20). The south strip holds the label below the canvas.
    Picture p = readPicture(dir.file(program.name + "-1.png"));
    ASSERT_EQ(p.width, 200);
    ASSERT_GT(p.height, 129);
    ASSERT_EQ(p.pixels.size(), static_cast<size_t>(p.width) * p.height);
    expectPixels(p, {
        {0, 0, REGION, "the north strip's corner"},
        {7, 7, EDGE, "the check box, aligned left: its tick box's top-left corner"},
        {20, 20, EDGE, "the tick box's bottom-right corner"},
        {6, 7, REGION, "left of the tick box"},
        {19, 8, WHITE, "inside the tick box, above the tick"},
        {70, 20, REGION, "the check box shows the region behind its label"},
        {0, 29, WHITE, "the canvas's top-left corner"},
        {20, 59, EDGE, "the button at (20, 30) on the canvas: its top-left corner"},
        {80, 79, EDGE, "its bottom-right corner"},
        {75, 74, FACE, "its face"},
        {150, 100, WHITE, "the canvas beside it"},
        {0, 129, REGION, "the south strip's left end"},
    });
    int tick = 0;
    for (int y = 8; y < 20; ++y) {
        for (int x = 8; x < 20; ++x) tick += p.at(x, y) == BLACK;
    }
    EXPECT_GT(tick, 10) << "the ticked box shows no tick";
    int text = 0;
    for (int y = 129; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) text += p.at(x, y) == BLACK;
    }
    EXPECT_GT(text, 20) << "the label's glyphs are missing from the south strip";
}
#endif

#ifdef TVK_PAUSE_LOOP_PROGRAM
// An animation that only moves and pauses hears the notices that end a
// program while its pause waits: the scripted user closes its window, or its
// console when it asked to end then; a console closed without that ask
// changes nothing, and the window closed after it ends the program.
TEST(BackendEndToEnd, APauseLoopEndsWhenTheScriptedUserClosesItsWindowOrConsole) {
    const std::string notice = "The console window was closed; the program ends.\n";
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> args;
        bool noticeSaid;
    };
    const std::vector<Case> cases = {
        {"window closed", "closewindow\n", {}, false},
        {"console closed, the program ends on it", "closeconsole\n", {"exit-on-close"}, true},
        {"console closed, then the window", "closeconsole\nclosewindow\n", {}, false},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        writeWholeFile(dir.file("script"), c.script);
        RunningProgram program(TVK_PAUSE_LOOP_PROGRAM,
                               {"TVK_SCRIPT=" + dir.file("script"), "TVK_PICTURE_DIR=" + dir.path}, dir, c.args);
        pid_t backend = program.backend(30);
        EXPECT_GT(backend, 0) << c.name;
        // A generous guard: a program that does not hear the notice never ends.
        EXPECT_EQ(program.wait(30), 0) << c.name << ": " << program.errors();
        EXPECT_EQ(program.output(), "") << c.name;
        EXPECT_EQ(program.errors(), c.noticeSaid ? notice : "") << c.name;
        if (backend > 0 && !processEnds(backend, 10)) {
            ADD_FAILURE() << c.name << ": the back end is still running";
            kill(backend, SIGKILL);
        }
    }
}
#endif

#ifdef TVK_SHAPES_PROGRAM
// Solid pictures of 20 by 10 pixels in each format a program may load, written
// by the back end's own image saving.
void writeSquares(const TempFolder& dir) {
    std::filesystem::create_directory(dir.file("sub"));
    std::string commands;
    const std::pair<std::string, uint32_t> squares[] = {
        {"square.png", 0x008000}, {"square.gif", 0x800080}, {"sub/square.jpg", 0x0000FF}};
    for (auto& [name, rgb] : squares) {
        commands += "GBufferedImage.create(\"0xa\", 0, 0, 20, 10, " + std::to_string(rgb) + ")\n" +
                    "GBufferedImage.save(\"0xa\", \"" + dir.file(name) + "\")\n";
    }
    EXPECT_EQ(splitLines(runCommands(commands).out), (std::vector<std::string>{"result:ok", "result:ok", "result:ok"}));
}

// The named lines "<kind> <fields...>" of the program's output, by name (probes)
// or kind (the others).
std::map<std::string, std::vector<std::string>> outputLines(const std::string& out) {
    std::map<std::string, std::vector<std::string>> lines;
    for (auto& line : splitLines(out)) {
        std::istringstream in(line);
        std::string kind, word;
        in >> kind;
        std::vector<std::string> fields;
        while (in >> word) fields.push_back(word);
        if (kind == "probe" && !fields.empty()) {
            lines[fields[0]] = std::vector<std::string>(fields.begin() + 1, fields.end());
        } else if (kind == "missing") {
            lines[kind] = {line.substr(8)};
        } else {
            lines[kind] = fields;
        }
    }
    return lines;
}

bool nearColour(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

// Every probe of the program: the pixel its picture must have there and the
// library's own hit test ("-" for what a window shortcut painted, which is no
// object). Where they are painted, shape and hit test agree, except inside a
// thick line, whose hit test keeps its 1.5-pixel band.
TEST(BackendEndToEnd, EachShapeIsDrawnAsTheLibraryComputesIt) {
    TempFolder cwd, pictures;
    ASSERT_NO_FATAL_FAILURE(writeSquares(cwd));
    BuiltProgram program(TVK_SHAPES_PROGRAM);
    ProgramRun run = runGraphicsProgram(program, cwd.path, pictures);
    ASSERT_EQ(run.status, 0) << run.out;
    auto lines = outputLines(run.out);
    Picture p = readPicture(pictures.file(program.name + "-1.png"));
    ASSERT_EQ(p.pixels.size(), 400u * 300u);

    struct Expected {
        const char* probe;
        uint32_t rgb;
        const char* contains;
        int tolerance;
    };
    const Expected expected[] = {
        {"tall-wedge-parametric-inside", GREEN, "1", 0},
        {"tall-wedge-beyond-45", WHITE, "0", 0},
        {"wide-wedge-inside", BLUE, "1", 0},
        {"wide-wedge-polar-only", WHITE, "0", 0},
        {"open-arc-end-at-360", RED, "1", 0},
        {"open-arc-bottom", RED, "1", 0},
        {"open-arc-centre", WHITE, "0", 0},
        {"open-arc-on-a-radius", WHITE, "0", 0},
        {"oval-left-end", 0xFFFF00, "1", 0},
        {"oval-frame-corner", WHITE, "0", 0},
        {"star-tip", 0xFF00FF, "1", 0},
        {"star-hole", WHITE, "0", 0},
        {"thick-line-middle", 0x00FFFF, "1", 0},
        {"thick-line-above", 0x00FFFF, "0", 0},
        {"thick-line-below", 0x00FFFF, "0", 0},
        {"thick-line-above-outside", WHITE, "0", 0},
        {"thick-line-below-outside", WHITE, "0", 0},
        {"label-left-of-box", WHITE, "0", 0},
        {"png-inside", 0x008000, "1", 0},
        {"png-right-of-it", WHITE, "0", 0},
        {"png-below-it", WHITE, "0", 0},
        {"gif-inside", 0x800080, "1", 0},
        {"jpg-inside", BLUE, "1", 12},   // JPEG keeps colours only nearly
        {"fill-oval-centre", 0xFF8000, "-", 0},
        {"fill-oval-corner", WHITE, "-", 0},
        {"polar-line", 0x804000, "-", 0},
        {"beside-polar-line", WHITE, "-", 0},
    };
    for (auto& e : expected) {
        auto found = lines.find(e.probe);
        ASSERT_NE(found, lines.end()) << "the program has no probe " << e.probe << "\n" << run.out;
        ASSERT_EQ(found->second.size(), 3u) << e.probe;
        int x = std::stoi(found->second[0]), y = std::stoi(found->second[1]);
        EXPECT_TRUE(nearColour(p.at(x, y), e.rgb, e.tolerance))
            << e.probe << ": pixel (" << x << ", " << y << ") is " << hex(p.at(x, y)) << ", not " << hex(e.rgb);
        EXPECT_EQ(found->second[2], e.contains) << e.probe << ": the library's hit test at (" << x << ", " << y << ")";
    }
    EXPECT_EQ(lines["polar"], (std::vector<std::string>{"200", "230"}));
    ASSERT_EQ(lines["missing"].size(), 1u);
    EXPECT_EQ(lines["missing"][0].rfind("Java backend: ", 0), 0u) << lines["missing"][0];
    EXPECT_NE(lines["missing"][0].find("no-such-picture.png"), std::string::npos) << lines["missing"][0];

    // The label's glyphs lie within the box the library computed from the
    // back end's metrics, and fill most of it: the metrics are those of the
    // font drawn, a 36-point one.
    ASSERT_EQ(lines["label"].size(), 4u) << run.out;
    double bx = std::stod(lines["label"][0]), by = std::stod(lines["label"][1]);
    double bw = std::stod(lines["label"][2]), bh = std::stod(lines["label"][3]);
    EXPECT_GE(bh, 36);
    int left = p.width, right = -1, top = p.height, bottom = -1, outside = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.at(x, y) != 0x800000) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            outside += x < bx || x >= bx + bw || y < by || y >= by + bh;
        }
    }
    EXPECT_EQ(outside, 0) << "glyph pixels outside the label's bounds";
    EXPECT_GT(right - left, 0.8 * bw) << "the glyphs are narrower than the width answered";
    EXPECT_GT(bottom - top, 0.6 * bh) << "the glyphs are lower than the height answered";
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
    std::string out = readWholeFile(dir.file("out.txt"));
    EXPECT_NE(out.find("Program finished. Press ENTER to close window(s)"), std::string::npos) << out;
    // The program has waited for its back end: the picture is there with its status.
    expectCheckerboard(readPicture(dir.file("checkerboard-1.png")));
}
#endif

}  // namespace
