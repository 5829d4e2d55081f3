/*
 * backendlaunch_test.cpp: how the back end is started: its words, the
 * descriptors it is given, and a launch that fails. Each scenario runs as a
 * process of its own against the scripted back end.
 */
#include "private/link/backendlaunch.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "private/link/commandline.h"
#include "support/launch_words.h"
#include "support/scripted_backend.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

TEST(Launch, BackEndIsStartedWithTheJarAndTheProgramName) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.programPath("/usr/local/bin/demo.old").run([] { return 0; });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ(javaWith({"-jar", "tvk.jar", "demo"}), out.arguments);
    EXPECT_THAT(out.received, IsEmpty());
}

// The class-data archive is named only when it lies beside the jar; the
// options that make the JVM pass over an unusable one quietly come with it.
TEST(Launch, TheClassDataArchiveBesideTheJarIsNamedBeforeTheJar) {
    struct Case {
        const char* what;
        bool archive;           // a tvk.jsa beside tvk.jar
        bool trace;
        std::vector<std::string> words;
    };
    const std::vector<std::string> archiveWords = {"-XX:SharedArchiveFile=tvk.jsa", "-Xshare:auto",
                                                   "-Xlog:cds*=off"};
    auto with = [](std::vector<std::string> words, const std::vector<std::string>& more) {
        words.insert(words.end(), more.begin(), more.end());
        return words;
    };
    const Case cases[] = {
        {"no archive", false, false, javaWith({"-jar", "tvk.jar", "scenario"})},
        {"archive", true, false, javaWith(with(archiveWords, {"-jar", "tvk.jar", "scenario"}))},
        {"archive and trace", true, true,
         javaWith(with(archiveWords, {"-Dcorvanetvk.debug=true", "-jar", "tvk.jar", "scenario"}))},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        if (c.archive) writeWholeFile(scenario.folder() + "/tvk.jsa", "archive");
        if (c.trace) scenario.env("QVRTRACE", "true");
        scripted::Outcome out = scenario.run([] { return 0; });
        EXPECT_EQ(0, out.status) << c.what << out.stderrText;
        EXPECT_EQ(c.words, out.arguments) << c.what;
    }
}

// The debugger port lets any local user in, so the trace alone does not
// open it: it takes a setting of its own.
TEST(Launch, TraceAddsItsWordAndTheDebuggerWordsOnlyWhenAskedFor) {
    struct Case {
        const char* what;
        const char* debugger;       // TVK_JAVA_DEBUGGER, or null when unset
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"trace alone", nullptr, javaWith({"-Dcorvanetvk.debug=true", "-jar", "tvk.jar", "scenario"})},
        {"debugger setting off", "false",
         javaWith({"-Dcorvanetvk.debug=true", "-jar", "tvk.jar", "scenario"})},
        {"debugger asked for", "True",
         javaWith({"-Xdebug", "-Xrunjdwp:transport=dt_socket,address=8888,server=y,suspend=n",
                   "-Dcorvanetvk.debug=true", "-jar", "tvk.jar", "scenario"})},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        scenario.env("QVRTRACE", "true");
        if (c.debugger != nullptr) scenario.env("TVK_JAVA_DEBUGGER", c.debugger);
        scripted::Outcome out = scenario.run([] { return 0; });
        EXPECT_EQ(0, out.status) << c.what << out.stderrText;
        EXPECT_EQ(c.words, out.arguments) << c.what;
    }
}

TEST(Launch, TheDebuggerSettingWithoutTheTraceAddsNothing) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.env("TVK_JAVA_DEBUGGER", "true").run([] { return 0; });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ(javaWith({"-jar", "tvk.jar", "scenario"}), out.arguments);
}

// A JVM of Java 24 or later would warn, on the program's standard error, about
// how the back end reaches its inherited descriptors on older ones: it gets
// java.io opened instead. The release is read where the search path's java lies.
TEST(Launch, AJavaOfRelease24OrLaterGetsJavaIoOpened) {
    struct Case {
        const char* release;
        bool opened;
    };
    const Case cases[] = {{"17.0.15", false}, {"23.0.2", false}, {"24", true}, {"25.0.1", true}};
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.javaRelease(c.release).run([] { return 0; });
        std::vector<std::string> rest = {"-jar", "tvk.jar", "scenario"};
        if (c.opened) rest.insert(rest.begin(), "--add-opens=java.base/java.io=ALL-UNNAMED");
        EXPECT_EQ(0, out.status) << c.release << ": " << out.stderrText;
        EXPECT_EQ(javaWith(rest), out.arguments) << c.release;
    }
}

// The launcher asks the display before the back end starts, and tells the
// back end why its windows cannot show there, unless off screen is asked for
// or no display is named; a program's own setting of it is not passed on.
TEST(Launch, TheBackEndIsToldWhyTheDisplayTakesNoWindows) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> settings;     // DISPLAY "<absent>" is a missing socket
        std::string told;
    };
    const Case cases[] = {
        {"a display not there", {{"DISPLAY", "<absent>"}},
         "cannot reach the display <absent> (No such file or directory)"},
        {"not a display name", {{"DISPLAY", "nowhere"}}, "DISPLAY=nowhere is not a display name"},
        {"off screen asked for", {{"DISPLAY", "<absent>"}, {"TVK_HEADLESS", "1"}}, "(unset)"},
        {"off screen asked for, in capitals", {{"DISPLAY", "<absent>"}, {"TVK_HEADLESS", "TRUE"}}, "(unset)"},
        {"off screen turned off", {{"DISPLAY", "nowhere"}, {"TVK_HEADLESS", "False"}},
         "DISPLAY=nowhere is not a display name"},
        {"no display, the program's own setting", {{"DISPLAY", ""}, {"TVK_DISPLAY_UNUSABLE", "mine"}}, "(unset)"},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        std::string absent = scenario.folder() + "/absent:0";
        for (auto [name, value] : c.settings) {
            scenario.env(name, std::string(value) == "<absent>" ? absent : value);
        }
        std::string told = c.told;
        size_t at = told.find("<absent>");
        if (at != std::string::npos) told.replace(at, 8, absent);
        scripted::Outcome out = scenario.run([] { return 0; });
        EXPECT_EQ(0, out.status) << c.what << ": " << out.stderrText;
        EXPECT_THAT(out.backendEnv, HasSubstr("display=" + told + "\n")) << c.what;
    }
}

TEST(Launch, BackEndGetsTheProgramsOwnStandardStreamsOnThreeAndFour) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"console shown on the terminal", "await"})
        .run([] {
            LinkGuard hold;
            CommandLine("GWindow.getScreenWidth(").send(hold);
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_THAT(out.backendEnv, HasSubstr("fds=3,4\nfd3=open\nfd4=open\n"));
    EXPECT_EQ("shown on the terminal\n", out.stdoutText);
    EXPECT_THAT(out.received, ElementsAre("GWindow.getScreenWidth()"));
}

// The back end replies on a descriptor of its own (6, named to it by
// TVK_REPLY_FD), and its standard output is the program's standard error:
// what the JVM writes there (its log, its warnings) reaches the user and is
// never read as a reply, not even a line that looks like one.
TEST(Launch, TheBackEndRepliesOnSixAndItsStandardOutputIsTheProgramsStandardError) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"await", "stdout result:640", "send result:800"}).run([] {
        LinkGuard hold;
        scripted::report(std::to_string(CommandLine("GWindow.getScreenWidth(").sendForInteger(hold)));
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("800\n", out.stdoutText);
    EXPECT_EQ("result:640\n", out.stderrText);
    EXPECT_THAT(out.backendEnv, HasSubstr("reply=6\nfd6=open\n"));
}

// Started without a standard input, the program must not hand the back end
// its own command pipe as console input (the console read would never end).
TEST(Launch, AClosedStandardInputReachesTheBackEndAsEndedInput) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.closedInput().script({"await"}).run([] {
        LinkGuard hold;
        CommandLine("GWindow.getScreenWidth(").send(hold);
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_THAT(out.backendEnv, HasSubstr("fd3=open\nfd4=open\n"));
    EXPECT_THAT(out.backendEnv, HasSubstr("fd3to=/dev/null\n"));
    EXPECT_THAT(out.received, ElementsAre("GWindow.getScreenWidth()"));
}

TEST(Launch, MissingBackEndEndsTheProgramWithOneLineBeforeMainRuns) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.withoutBackend().run([] {
        scripted::report("Main ran");
        return 0;
    });
    EXPECT_NE(0, out.status);
    EXPECT_THAT(out.stderrText, HasSubstr("Could not exec tvk.jar"));
    EXPECT_EQ(1, std::count(out.stderrText.begin(), out.stderrText.end(), '\n')) << out.stderrText;
    // The cause is java, and how to get it, not the jar the words name.
    EXPECT_EQ("Could not exec tvk.jar: java was not found on the search path; on Debian, install it with: "
              "sudo apt-get install default-jre\n",
              out.stderrText);
    EXPECT_EQ("", out.stdoutText);
}

#ifdef TVK_LIBRARY_PROGRAM
// A program built with the library, as "demo" in a folder of the scenario's
// own with a tvk.jar beside it; returns that folder.
std::string programWithItsOwnJar(scripted::Scenario& scenario) {
    std::string own = scenario.folder() + "/program";
    EXPECT_EQ(0, ::mkdir(own.c_str(), 0755));
    EXPECT_EQ(0, std::system(("cp '" TVK_LIBRARY_PROGRAM "' '" + own + "/demo'").c_str()));
    writeWholeFile(own + "/tvk.jar", "");
    return own;
}

// A tvk.jar planted in the folder the program runs from is not run when the
// program has its own beside it.
TEST(Launch, TheJarBesideTheProgramWinsOverOneInTheCurrentFolder) {
    scripted::Scenario scenario;
    std::string own = programWithItsOwnJar(scenario);
    scripted::Outcome out = scenario.script({"die 0"}).runProgram(own + "/demo");
    EXPECT_EQ(javaWith({"-jar", own + "/tvk.jar", "scenario"}), out.arguments);
}

// The archive goes with the jar that runs: one in the current folder is not
// taken for the program's own jar beside it.
TEST(Launch, TheArchiveIsTheOneBesideTheJarThatRuns) {
    scripted::Scenario scenario;
    std::string own = programWithItsOwnJar(scenario);
    writeWholeFile(scenario.folder() + "/tvk.jsa", "archive of the other jar");
    scripted::Outcome withoutOwn = scenario.script({"die 0"}).runProgram(own + "/demo");
    EXPECT_EQ(javaWith({"-jar", own + "/tvk.jar", "scenario"}), withoutOwn.arguments);

    writeWholeFile(own + "/tvk.jsa", "archive");
    scripted::Outcome withOwn = scenario.script({"die 0"}).runProgram(own + "/demo");
    EXPECT_EQ(javaWith({"-XX:SharedArchiveFile=" + own + "/tvk.jsa", "-Xshare:auto", "-Xlog:cds*=off", "-jar",
                        own + "/tvk.jar", "scenario"}),
              withOwn.arguments);
}
#endif

TEST(Launch, NoJarAnywhereEndsTheProgramWithOneLineNamingWhereItLooked) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.withoutJar().run([] {
        scripted::report("Main ran");
        return 0;
    });
    EXPECT_EQ(1, out.status);
    EXPECT_THAT(out.stderrText, HasSubstr("The back end tvk.jar was not found: looked for "));
    EXPECT_THAT(out.stderrText, HasSubstr("and tvk.jar in the current folder\n"));
    EXPECT_EQ(1, std::count(out.stderrText.begin(), out.stderrText.end(), '\n')) << out.stderrText;
    EXPECT_THAT(out.arguments, IsEmpty());
    EXPECT_EQ("", out.stdoutText);
}

// The launch needs hardly more descriptors than the JVM: with the limit on
// open files at 20 the back end starts; with a limit too low for the launch
// the program says which limit it is and how many descriptors it needs, and
// that many are enough, also when the program holds a descriptor above the
// low limit (inherited from an editor or a CI runner) that the limit named
// takes in.
TEST(Launch, ALowLimitOnOpenFilesIsEnoughOrNamedWithWhatTheLaunchNeeds) {
    struct Case {
        int limit;
        int inherited;      // a descriptor the program starts with, -1 for none
        bool starts;
    };
    const std::vector<Case> cases = {{20, -1, true}, {9, -1, false}, {9, 10, false}};
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.limit) + " with descriptor " + std::to_string(c.inherited);
        auto scenarioFor = [&c](scripted::Scenario& scenario, int limit) -> scripted::Scenario& {
            if (c.inherited >= 0) scenario.inheritedDescriptor(c.inherited);
            return scenario.openFilesLimit(limit);
        };
        auto body = [] {
            scripted::report("Main ran");
            return 0;
        };
        scripted::Scenario scenario;
        scripted::Outcome out = scenarioFor(scenario, c.limit).run(body);
        EXPECT_EQ(c.starts, out.backendStarted) << what;
        if (c.starts) {
            EXPECT_EQ(0, out.status) << what << ": " << out.stderrText;
            EXPECT_EQ("Main ran\n", out.stdoutText) << what;
            continue;
        }
        EXPECT_EQ(1, out.status) << what;
        const std::string said = "Could not exec tvk.jar: the limit on open files (ulimit -n) is 9, and starting "
                                 "the back end needs ";
        ASSERT_EQ(0u, out.stderrText.rfind(said, 0)) << what << ": " << out.stderrText;
        int needed = std::atoi(out.stderrText.c_str() + said.size());
        EXPECT_GE(needed, 15) << what << ": three standard streams, five pipes and two copies";
        EXPECT_EQ(said + std::to_string(needed) + "\n", out.stderrText) << what;
        EXPECT_EQ("", out.stdoutText) << what;

        scripted::Scenario enough;
        scripted::Outcome withNeeded = scenarioFor(enough, needed).run(body);
        EXPECT_TRUE(withNeeded.backendStarted) << what << ", limit " << needed << ": " << withNeeded.stderrText;
        EXPECT_EQ("Main ran\n", withNeeded.stdoutText) << what << ", limit " << needed;
    }
}

} // namespace
