/*
 * backendlink_test.cpp: the two pipes once the back end runs: lines written
 * and read, their trace on the terminal, and what happens when the back end
 * is gone or was never started. Each scenario runs as a process of its own
 * against the scripted back end.
 */
#include "private/backendlink.h"

#include <algorithm>
#include <iostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console.h"
#include "platform.h"
#include "private/commandline.h"
#include "support/error_of.h"
#include "support/quoted_id.h"
#include "support/scripted_backend.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// An address whose id the scenarios send; the same in the forked child.
int windowA = 0;

// ---- Before the launch ----

TEST(ClosedLink, EveryBackEndOperationBeforeStartUpRaises) {
    EXPECT_EQ("GWindow.clear: the back end is not running",
              errorOf([] { putPipe("GWindow.clear(\"0x1\")"); }));
    EXPECT_EQ("QVRConsole.setFont: the back end is not running",
              errorOf([] { getPlatform()->setConsoleFont("Serif-12"); }));
    EXPECT_FALSE(isLinkOpen());
}

// ---- Lines ----

TEST(Trace, EveryLineIsShownOnTheTerminal) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.onTerminal().env("QVRTRACE", "TRUE")
        .script({"await", "send event:fooBar(1)", "send result:ok"})
        .run([] {
            CommandLine("GWindow.clear(").id(&windowA).sendForStatus();
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("-> GWindow.clear(" + quotedId(&windowA) + ")\n<- event:fooBar(1)\n<- result:ok\n",
              out.terminalText);
}

TEST(Trace, WithoutTraceTheTerminalStaysEmpty) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.onTerminal().env("QVRTRACE", "no")
        .script({"await", "send result:ok"})
        .run([] {
            CommandLine("GWindow.clear(").id(&windowA).sendForStatus();
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("", out.terminalText);
    EXPECT_THAT(out.arguments,
                ElementsAre("java", "-XX:TieredStopAtLevel=1", "-XX:+UseSerialGC", "-jar", "tvk.jar", "scenario"));
}

// A reply line is capped (256 MiB) only so that a back end that never ends
// its line cannot make the program grow without end. The cap is far above
// any real reply, so a long line (2 MB here, many pipe buffers, like a
// large image's pixels) must still arrive whole, and the next reply must
// follow it intact. The cap itself is not lowered for tests: the library
// keeps no hook for that.
TEST(Lines, ALongResultLineArrivesWhole) {
    const size_t length = 2 * 1000 * 1000;
    std::string payload(length, 'A');
    payload.back() = 'Z';
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await", "send result:" + payload, "await", "send result:640"})
        .run([payload] {
            std::string text = CommandLine("GTextArea.getText(").id(&windowA).sendForText();
            scripted::report(text == payload ? "whole" : "damaged, " + std::to_string(text.size()) + " bytes");
            scripted::report(std::to_string(CommandLine("GWindow.getCanvasWidth(").id(&windowA).sendForReal()));
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("whole\n640.000000\n", out.stdoutText);
}

// ---- Failures of the back end ----

TEST(BackEndGone, EndOfItsRepliesEndsTheProgramWithOneLine) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"await", "sendraw result:partial", "die 0"})
        .run([] {
            CommandLine("GWindow.getCanvasWidth(").id(&windowA).sendForReal();
            scripted::report("went on");
            return 0;
        });
    EXPECT_EQ(1, out.status);
    EXPECT_EQ("", out.stdoutText);
    EXPECT_THAT(out.stderrText, HasSubstr("the back end has ended"));
    EXPECT_EQ(1, std::count(out.stderrText.begin(), out.stderrText.end(), '\n')) << out.stderrText;
}

TEST(BackEndGone, AFailedWriteEndsTheProgramWithOneLine) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"die 0"}).run([] {
        scripted::waitForBackendExit();
        CommandLine("GWindow.repaint(").id(&windowA).send();
        scripted::report("went on");
        return 0;
    });
    EXPECT_EQ(1, out.status);     // not killed by SIGPIPE
    EXPECT_EQ("", out.stdoutText);
    EXPECT_THAT(out.stderrText, HasSubstr("writing to the back end failed"));
    EXPECT_EQ(1, std::count(out.stderrText.begin(), out.stderrText.end(), '\n')) << out.stderrText;
}

TEST(BackEndGone, AfterTheProgramAskedToEndFailedWritesAreSilent) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"die 0"}).run([]() -> int {
        scripted::waitForBackendExit();
        std::cout << "pending text flushed at exit";
        closeConsoleAndExit();
    });
    EXPECT_EQ(0, out.status);
    EXPECT_EQ("", out.stderrText);
}

} // namespace
