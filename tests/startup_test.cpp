/*
 * startup_test.cpp: start-up and options, run as whole programs against the
 * scripted back end.
 */
#include <csignal>
#include <iostream>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "console.h"
#include "error.h"
#include "exceptions.h"
#include "private/link/commandline.h"
#include "private/link/linkstate.h"     // the saved stream buffers
#include "startup.h"
#include "support/error_of.h"
#include "support/no_start_up.h"
#include "support/scripted_backend.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The body run in each case does nothing, so what the back end receives comes from start-up alone.
// An empty list means that no font line may be sent.
TEST(Options, TheFileAndTheEnvironmentDecideTheConsoleFont) {
    struct Case {
        const char* what;
        std::string file;
        const char* environment;   // null: CPPFONT unset
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"last line wins, lines without = ignored",
         "CPPFONT=Courier-18\njunk\nCPPFONT=Monospaced-14\n", nullptr,
         {"QVRConsole.setFont(\"Monospaced-14\")"}},
        {"last line without newline", "x=1\nCPPFONT=Serif-9", nullptr, {"QVRConsole.setFont(\"Serif-9\")"}},
        {"value keeps further = and blanks", "CPPFONT= a=b \n", nullptr, {"QVRConsole.setFont(\" a=b \")"}},
        {"blank before = is part of the key", "CPPFONT = Courier\n", nullptr, {}},
        {"environment wins", "CPPFONT=Courier-18\n", "SansSerif-10", {"QVRConsole.setFont(\"SansSerif-10\")"}},
        {"empty environment value wins too", "CPPFONT=Courier-18\n", "", {}},
        {"no file", "", nullptr, {}},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        // An empty text writes no options file at all, which is how the "no file" row gets its
        // case.
        if (!c.file.empty()) scenario.optionsFile(c.file);
        // Null and "" differ: null lets the file decide, while "" sets the variable and so
        // overrides Courier-18, leaving no font to send.
        if (c.environment != nullptr) scenario.env("CPPFONT", c.environment);
        scripted::Outcome out = scenario.run([] { return 0; });
        EXPECT_EQ(0, out.status) << c.what << out.stderrText;
        EXPECT_EQ(c.sent, out.received) << c.what;
    }
}

TEST(StartUp, MainsResultBecomesTheStatusAndTheStreamsGetTheirBuffersBack) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.extraArguments({"one", "two"}).run([] {
        // The program's own name is argument 0, so two extra arguments make the count 3 and put
        // "two" at index 2.
        scripted::report(std::to_string(getArgumentCount()) + " " + getArguments()[2]);
        // saveout holds the buffer that cout had before, so a different one here means that cout
        // has been routed to the console.
        scripted::report(std::cout.rdbuf() != saveout ? "routed" : "not routed");
        // Nothing flushes this text here, yet it must have reached the back end by the time the
        // program has ended.
        std::cout << "last words";
        return 3;
    });
    EXPECT_EQ(3, out.status) << out.stderrText;
    EXPECT_EQ("3 two\nrouted\n", out.stdoutText);
    EXPECT_THAT(out.received, ElementsAre("QVRConsole.print(\"last words\",false)"));
}

TEST(StartUp, AnErrorEscapingMainLeavesTheProgramUncaught) {
    scripted::Scenario scenario;
    // The return type is spelled out because the lambda has no return statement and would
    // otherwise be deduced as void.
    scripted::Outcome out = scenario.run([]() -> int { error("from Main"); });
    // An uncaught exception ends in std::terminate, which aborts; a death by signal is given as
    // 128 plus the signal's number, so with SIGABRT 6 this is 134.
    EXPECT_EQ(128 + SIGABRT, out.status);
    EXPECT_THAT(out.stderrText, HasSubstr("from Main"));    // the runtime's report of an uncaught exception
}

TEST(StartUp, ProgramNameAndBundleFolderComeFromTheProgramPath) {
    struct Case {
        const char* what;
        std::string path;          // relative to the scenario folder when not absolute
        std::string name;
        std::string folder;        // the back end's working folder, relative to the scenario folder
    };
    const Case cases[] = {
        {"extension dropped", "./build/demo.old", "demo", ""},
        {"bundle", "@/apps/Demo.app/Contents/MacOS/Demo", "Demo", "/apps"},
        {"bundle without folder before it", "Demo.app/Contents/MacOS/Demo", "Demo", ""},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        ::mkdir((scenario.folder() + "/apps").c_str(), 0755);
        // A bundle's back end lies in the folder the program moves to.
        writeWholeFile(scenario.folder() + "/apps/tvk.jar", "");
        // A leading "@" stands for the scenario folder, which is known only at run time:
        // "@/apps/Demo.app/..." becomes that folder followed by "/apps/Demo.app/...".
        std::string path = c.path;
        if (path[0] == '@') path = scenario.folder() + path.substr(1);
        scripted::Outcome out = scenario.programPath(path).run([] { return 0; });
        EXPECT_EQ(0, out.status) << c.what << out.stderrText;
        // Must stop the test here, since back() on an empty list is undefined.
        ASSERT_FALSE(out.arguments.empty()) << c.what;
        EXPECT_EQ(c.name, out.arguments.back()) << c.what;    // the last launch word
        char resolved[4096];
        // The working folder is compared with symbolic links resolved, since the scenario folder
        // may itself be reached through one.
        ASSERT_NE(nullptr, realpath((scenario.folder() + c.folder).c_str(), resolved)) << c.what;
        // The closing newline makes the path match as a whole; without it the scenario folder
        // would also match a back end running in its "/apps" subfolder.
        EXPECT_THAT(out.backendEnv, HasSubstr("cwd=" + std::string(resolved) + "\n")) << c.what;
    }
}

// Calls mainWrapper and Main directly in the test's own process, without a scenario. currentBody()
// is the function that Main runs, so replacing it sets what the wrapper meets: first an error,
// then a plain result.
TEST(StartUp, MainWrapperReportsAnErrorAndGivesOne) {
    scripted::currentBody() = []() -> int { error("wrapped failure"); };
    std::ostringstream captured;
    std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
    // A writable array, since argv holds char* and a string literal is const.
    char word[] = "prog";
    char* argv[] = {word, nullptr};
    int result = mainWrapper(1, argv);
    // Puts cerr's buffer back before captured goes out of scope.
    std::cerr.rdbuf(old);
    EXPECT_EQ(1, result);
    EXPECT_EQ("Error: wrapped failure\n", captured.str());
    EXPECT_EQ(1, getArgumentCount());
    // Compares the pointers, not the words: the program must get the very array handed to
    // mainWrapper.
    EXPECT_EQ(argv, getArguments());

    scripted::currentBody() = [] { return 7; };
    EXPECT_EQ(7, Main(1, argv));
}

// The reporter must get the path whole, folder included, unlike the back end's launch word, which
// is the bare program name.
TEST(StartUp, TheProgramPathGoesToTheCrashReporter) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.programPath("/opt/x/prog").run([] {
        scripted::report(exceptions::getProgramNameForStackTrace());
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("/opt/x/prog\n", out.stdoutText);
}

// ---- No console ----

TEST(NoConsole, NothingIsLaunchedAndBackEndOperationsRaise) {
    // Output must reach plain standard output, and the font and clear calls must pass quietly;
    // only the command sent directly to the back end raises.
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.env("NOCONSOLE", "true").run([]() -> int {
        std::cout << "plain output" << std::endl;
        setConsoleFont("Monospaced-20");
        clearConsole();
        scripted::report(errorOf([] {
            // sendForReal takes the guard as an argument. Being local to the lambda, it is gone
            // before the caught message is reported.
            LinkGuard hold;
            CommandLine("GWindow.getScreenWidth(").sendForReal(hold);
        }));
        // The lambda returns no value after this call, so the call itself must end the program,
        // and with status 0.
        closeConsoleAndExit();
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_FALSE(out.backendStarted);
    EXPECT_EQ("plain output\nGWindow.getScreenWidth: the back end is not running\n", out.stdoutText);
}

// ---- A start-up that never runs ----

#if defined(TVK_OWN_MAIN_PROGRAM) && defined(TVK_GLOBAL_WINDOW_PROGRAM)
// Whole programs, linked as tvk_add_program links them: one whose main took
// the place of the library's is told so; one whose window comes before the
// library's main has run is not (its main is the right one).
TEST(NoStartUp, AProgramIsToldThatItDefinesMainOnlyWhenItDoes) {
    struct Case {
        const char* program;
        std::string out;
        // Only part of standard error is compared; the second row stops after the constructor's
        // name and leaves the rest of the message open.
        std::string errorLine;
        bool toldAboutMain;
    };
    const Case cases[] = {
        {TVK_OWN_MAIN_PROGRAM, "before the window\n", "  what():  Error: " + OWN_MAIN_MESSAGE + "\n", true},
        {TVK_GLOBAL_WINDOW_PROGRAM, "", "  what():  Error: GWindow::constructor: ", false},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.runProgram(c.program);
        EXPECT_NE(0, out.status) << c.program;
        EXPECT_EQ(c.out, out.stdoutText) << c.program;
        EXPECT_THAT(out.stderrText, HasSubstr(c.errorLine)) << c.program;
        // Compared as a yes or no, so the hint must be missing from the program whose main is the
        // library's.
        EXPECT_EQ(c.toldAboutMain, out.stderrText.find("defines main") != std::string::npos) << c.program;
        EXPECT_FALSE(out.backendStarted) << c.program;
    }
}

// A window, shape, control or timer made before Main has started (a global
// variable) fails in its own constructor's name, saying when such objects
// can be made; the program ends as for any error that escapes.
TEST(NoStartUp, AGraphicsObjectMadeBeforeMainSaysThatItMustWaitForMain) {
    struct Case {
        const char* object;     // TVK_EARLY_OBJECT
        std::string operation;
    };
    const Case cases[] = {
        {"window", "GWindow::constructor"},
        {"rect", "GRect::constructor"},
        {"label", "GLabel::constructor"},
        {"button", "GButton::constructor"},
        {"timer", "GTimer::constructor"},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        // One program serves all five rows; the variable picks the object that it makes too early.
        scripted::Outcome out = scenario.env("TVK_EARLY_OBJECT", c.object).runProgram(TVK_GLOBAL_WINDOW_PROGRAM);
        EXPECT_NE(0, out.status) << c.object;
        // The newline at the end requires the message to stop after BEFORE_MAIN_MESSAGE, with no
        // hint added.
        EXPECT_THAT(out.stderrText, HasSubstr("  what():  Error: " + c.operation + ": " + BEFORE_MAIN_MESSAGE + "\n"))
            << c.object;
        EXPECT_FALSE(out.backendStarted) << c.object;
    }
}
#endif

TEST(NoConsole, OnlyALowerCaseTSelectsIt) {
    struct Case {
        const char* value;
        bool launched;
    };
    // The first letter decides: "t" is enough to keep the back end from starting, while "True" and
    // "1" still launch it.
    const Case cases[] = {{"true", false}, {"t", false}, {"True", true}, {"1", true}};
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.env("NOCONSOLE", c.value).run([] { return 0; });
        EXPECT_EQ(0, out.status) << c.value << out.stderrText;
        EXPECT_EQ(c.launched, out.backendStarted) << c.value;
    }
}

} // namespace
