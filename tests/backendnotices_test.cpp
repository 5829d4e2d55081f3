/*
 * backendnotices_test.cpp: the notices that end a program which reads no
 * line (a loop that never calls the library), as the back end tells them
 * outside the line protocol, and the one end they cause however many ways
 * it is asked for. Each scenario runs as a process of its own against the
 * scripted back end, whose "notice" step tells them.
 */
#include "private/link/backendnotices.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console.h"
#include "gwindow.h"
#include "private/link/backendlink.h"   // whether the program's end has begun
#include "support/child_process.h"      // statusOf
#include "support/running_program.h"    // the program's back end, by process
#include "support/scripted_backend.h"

using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// How long a body that ought to end spins before it gives up and says it
// went on: far longer than a notice takes to end it, on a crowded machine
// too. A body that ought to go on spins for a moment only.
const auto ENDS_WITHIN = std::chrono::seconds(10);
const auto GOES_ON_FOR = std::chrono::seconds(1);

// Spins without a call to the library, as a student's endless loop does,
// for the time given or until until() holds.
void spin(std::chrono::seconds limit, bool (*until)() = [] { return false; }) {
    volatile unsigned long n = 0;
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end && !until()) n = n + 1;
}

// The body's first line, which the script awaits before it tells a notice:
// from then on the body spins.
const char* const SPINNING = "QVRConsole.println(";

void saySpinning() {
    std::cout << "spinning" << std::endl;
}

// A back end that writes its last console text well after the program has
// closed its command pipe: what the program's status finds on its standard
// output shows whether the program waited for it.
const std::vector<std::string> LATE_LAST_WORDS = {"eof", "sleep 300", "console last words"};

std::vector<std::string> then(std::vector<std::string> steps, const std::vector<std::string>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

// A program that spins ends on the notices that end it: the last window
// closed, the console closed when the program asked for that or when the
// console was its last window (no graphics window made). It ends as every
// program does, with status 0 once the back end has delivered its output.
// A console closed beside a graphics window changes nothing.
TEST(Notices, ASpinningProgramEndsOnTheNoticesThatEndIt) {
    const std::string consoleNotice = "The console window was closed; the program ends.\n";
    struct Case {
        const char* name;
        bool window;        // it makes a graphics window first
        bool askToEnd;      // it asks to end when the console closes
        const char* notice;
        bool ends;
        std::string errors;
    };
    const std::vector<Case> cases = {
        {"the last window closed", true, false, "L", true, ""},
        {"the console closed, no graphics window made", false, false, "C", true, ""},
        {"the console closed beside a graphics window", true, false, "C", false, ""},
        {"the console closed, the program asked to end then", true, true, "C", true, consoleNotice},
    };
    for (const Case& c : cases) {
        std::vector<std::string> steps;
        if (c.window) steps = {"awaitline GWindow.create(", "send result:ok"};
        steps = then(steps, {"awaitline " + std::string(SPINNING), "notice " + std::string(c.notice)});
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.script(then(steps, LATE_LAST_WORDS)).run([&c] {
            if (c.askToEnd) setConsoleExitProgramOnClose(true);
            if (c.window) GWindow window(100, 100);
            saySpinning();
            spin(c.ends ? ENDS_WITHIN : GOES_ON_FOR);
            scripted::report("went on");
            return 5;
        });
        EXPECT_EQ(c.ends ? 0 : 5, out.status) << c.name << ": " << out.stderrText;
        EXPECT_EQ(c.ends ? "last words\n" : "went on\nlast words\n", out.stdoutAtStatus) << c.name;
        EXPECT_EQ(c.errors, out.stderrText) << c.name;
        EXPECT_THAT(out.backendEnv, HasSubstr("notices=7\nfd7=open\n")) << c.name;
        if (c.askToEnd) {
            EXPECT_THAT(out.received, Contains("GWindow.exitGraphics()")) << c.name;
        }
    }
}

bool endBegun() {
    return !isLinkUsable();
}

// The last window closes while the program spins, and the program meets
// its own end meanwhile (it calls exit, Main returns): the notice's end
// runs alone, with its status, once the back end has delivered; the other
// waits for it instead of ending the program a second time.
TEST(Notices, AnEndOfTheProgramsOwnWhileANoticeEndsItWaitsForThatEnd) {
    struct Case {
        const char* name;
        int (*body)();
    };
    const std::vector<Case> cases = {
        {"exit called", []() -> int {
             saySpinning();
             spin(ENDS_WITHIN, endBegun);
             std::exit(3);
         }},
        {"Main returns", [] {
             saySpinning();
             spin(ENDS_WITHIN, endBegun);
             return 3;
         }},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        std::vector<std::string> steps = {"awaitline " + std::string(SPINNING), "notice L"};
        scripted::Outcome out = scenario.script(then(steps, LATE_LAST_WORDS)).run(c.body);
        EXPECT_EQ(0, out.status) << c.name << ": " << out.stderrText;
        EXPECT_EQ("last words\n", out.stdoutAtStatus) << c.name;
        EXPECT_EQ("", out.stderrText) << c.name;
    }
}

// A notice told while the program begins to wait comes both ways, told
// and as the line ahead of the reply: the program ends once, with status 0,
// once the back end has delivered. Several at once, for the two threads
// that hear it race.
TEST(Notices, ANoticeHeardBothWaysEndsTheProgramOnce) {
    const int count = 8;
    std::vector<std::unique_ptr<scripted::Scenario>> scenarios;
    for (int i = 0; i < count; i++) {
        scenarios.push_back(std::make_unique<scripted::Scenario>());
        std::vector<std::string> steps = {"awaitline GTimer.pause(", "notice L", "send event:lastWindowClosed"};
        scenarios.back()->script(then(steps, LATE_LAST_WORDS)).start([] {
            pause(60000);
            scripted::report("went on");
            return 5;
        });
    }
    for (int i = 0; i < count; i++) {
        scripted::Outcome out = scenarios[size_t(i)]->collect();
        EXPECT_EQ(0, out.status) << "program " << i << ": " << out.stderrText;
        EXPECT_EQ("last words\n", out.stdoutAtStatus) << "program " << i;
        EXPECT_EQ("", out.stderrText) << "program " << i;
    }
}

// Whether the calling process holds the pipe that the back end (process
// backend) has on its descriptor 7: 1 when it does, 0 when not, 2 when the
// back end has no pipe there.
int holdsTheNoticePipe(pid_t backend) {
    char target[4096];
    std::string noticePath = "/proc/" + std::to_string(backend) + "/fd/7";
    ssize_t n = ::readlink(noticePath.c_str(), target, sizeof target - 1);
    std::string notices = n > 0 ? std::string(target, size_t(n)) : "";
    if (notices.compare(0, 5, "pipe:") != 0) return 2;
    for (int fd = 3; fd < 256; fd++) {
        std::string own = "/proc/self/fd/" + std::to_string(fd);
        n = ::readlink(own.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, size_t(n)) == notices) return 1;
    }
    return 0;
}

// The program holds the notice pipe's other end; a child of the system's
// fork holds none of it: the notices are its parent's.
TEST(Notices, AChildOfTheSystemsForkHoldsNoneOfTheNoticePipe) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.run([] {
        pid_t backend = backend_driver::childOf(getpid(), 10);
        scripted::report("the program holds it: " + std::to_string(holdsTheNoticePipe(backend)));
        pid_t kid = ::fork();
        if (kid == 0) _exit(holdsTheNoticePipe(backend));
        int status = 0;
        waitpid(kid, &status, 0);
        scripted::report("the child: " + std::to_string(statusOf(status)));
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("the program holds it: 1\nthe child: 0\n", out.stdoutText);
}

} // namespace
