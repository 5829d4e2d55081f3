/*
 * crash_test.cpp: the crash reporter. The reports themselves come from
 * whole programs (crash_program.cpp) that die under the scripted back end
 * with the console on: the report reaches the back end as console text
 * marked as error output, and the tests read it back as the back end would
 * show it. The symbolising tool and the stack-trace block are also checked
 * inside this test program, whose own functions they name.
 */
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "exceptions.h"
#include "stacktrace/call_stack.h"
#include "strlib.h"
#include "support/child_process.h"
#include "support/console_text.h"
#include "support/scripted_backend.h"
#include "support/running_program.h"   // processEnds
#include "support/split_lines.h"

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

const std::string BANNER = " *** CORVANE-ASHMERE C++ LIBRARY";
const std::vector<std::string> NOTE = {
    " ***",
    " *** NOTE:",
    " *** Any line numbers listed above are approximate.",
    " *** To learn more about why the program crashed, we",
    " *** suggest running your program under the debugger.",
    " ***",
};
const std::vector<std::string> ERROR_HINT = {
    " *** Since your program crashed due to an ErrorException, ",
    " *** you should try setting a breakpoint at the error() function",
    " *** and then obtain a backtrace when the debugger stops your",
    " *** program there.",
    " ***",
};
const std::string TRACE_HEADING = " *** Stack trace (line numbers are approximate):";
// The last line of a report cut short, by why.
const std::string CUT_BY_TIME_LIMIT = " *** The stack trace was cut short: the report took longer than 10 seconds.";
const std::string CUT_BY_HEAP =
    " *** The stack trace was cut short: the program's heap could not be used (it may be corrupt).";
const std::string CUT_BY_FAULT = " *** The stack trace was cut short: another fatal error occurred while it was made.";

// The student's functions of crash_program.cpp, innermost first, ending
// with Main as the trace shows it.
const std::vector<std::string> STUDENT_CHAIN = {
    "crash(char const*)",
    "Relay::pass(char const*, vector const&)",
    "studentProgram(char const*)",
    "main()",
};

// Frames of the crash machinery, the runtime and the start-up.
bool isHiddenFrame(const std::string& function) {
    for (const char* part : {"stacktrace::", "printStackTrace", "corvaneCppLib", "startupMain",
                             "tvkProcessEntry", "testing::"}) {
        if (function.find(part) != std::string::npos) return true;
    }
    return function.rfind("__", 0) == 0;
}

// ---- Reading a report ----

struct Row {
    std::string location;
    std::string function;
    size_t functionColumn = 0;
};

struct Report {
    std::vector<std::string> frame;     // the lines before the stack-trace block
    std::vector<Row> rows;
    std::vector<std::string> after;     // the lines after the rows
    bool hasTrace = false;
};

Report readReport(const std::string& text) {
    std::vector<std::string> lines = splitLines(text);
    Report report;
    size_t i = 0;
    for (; i < lines.size() && lines[i] != TRACE_HEADING; i++) report.frame.push_back(lines[i]);
    if (i == lines.size()) return report;
    report.hasTrace = true;
    for (i++; i < lines.size() && lines[i] != " ***"; i++) {
        const std::string& line = lines[i];
        size_t locationEnd = line.find(' ', 5);
        size_t column = line.find_first_not_of(' ', locationEnd);
        Row row;
        row.location = line.substr(5, locationEnd - 5);
        row.function = column == std::string::npos ? "" : line.substr(column);
        row.functionColumn = column;
        report.rows.push_back(row);
    }
    report.after.assign(lines.begin() + long(i), lines.end());
    return report;
}

std::vector<std::string> functionsOf(const Report& report) {
    std::vector<std::string> functions;
    for (const Row& row : report.rows) functions.push_back(row.function);
    return functions;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Running the crashing program ----

struct Crash {
    scripted::Outcome out;
    ConsoleText console;
    Report report;
};

Crash runCrashProgram(scripted::Scenario& scenario, const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& env = {}) {
    scenario.programPath(TVK_CRASH_PROGRAM).extraArguments(arguments);
    for (const auto& e : env) scenario.env(e.first, e.second);
    Crash crash;
    crash.out = scenario.runProgram(TVK_CRASH_PROGRAM);
    crash.console = consoleOf(crash.out.received);
    crash.report = readReport(crash.console.errors);
    return crash;
}

Crash runCrashProgram(const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& env = {}) {
    scripted::Scenario scenario;
    return runCrashProgram(scenario, arguments, env);
}

// A back end that writes its last console text on the program's standard
// output itself, a while after the program has closed its command pipe:
// that text is there when the status arrives only if the program waited
// for its back end.
const std::vector<std::string> LATE_LAST_WORDS = {"eof", "sleep 300", "console last words"};
const std::string LAST_WORDS = "last words\n";

// The crashing program under that back end.
Crash runCrashProgramWithLateLastWords(const std::vector<std::string>& arguments) {
    scripted::Scenario scenario;
    scenario.script(LATE_LAST_WORDS);
    return runCrashProgram(scenario, arguments);
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) count++;
    return count;
}

// The six framing lines of a report.
std::vector<std::string> exceptionFrame(const std::string& kind, const std::string& details) {
    return {"", " ***", BANNER, " *** " + kind + " occurred during program execution: ", " *** " + details, " ***"};
}

std::vector<std::string> signalFrame(const std::string& kind, const std::vector<std::string>& details) {
    return concat(concat({"", " ***", BANNER, " *** " + kind + " occurred during program execution."}, details),
                  {" ***"});
}

// The sanitizers report a write through a null pointer and an integer
// division by zero themselves, before any signal is raised.
#ifdef __SANITIZE_ADDRESS__
const bool SANITIZED = true;
#else
const bool SANITIZED = false;
#endif

const std::string UNKNOWN_DETAILS = "(unknown exception details)";
const std::vector<std::string> SEGV_DETAILS = {
    " *** This typically happens when you try to dereference a pointer",
    " *** that is NULL or invalid.",
};

// Every row names a function, none of the hidden frames shows, the
// function texts start in one column, and the student's functions appear
// with their source lines.
void expectReadableTrace(const Report& report, const std::vector<std::string>& studentFrames,
                         const std::string& what) {
    ASSERT_TRUE(report.hasTrace) << what;
    ASSERT_FALSE(report.rows.empty()) << what;
    for (const Row& row : report.rows) {
        EXPECT_FALSE(isHiddenFrame(row.function)) << what << ": " << row.function;
        EXPECT_EQ(report.rows[0].functionColumn, row.functionColumn) << what << ": " << row.function;
    }
    std::vector<std::string> functions = functionsOf(report);
    ASSERT_GE(functions.size(), studentFrames.size()) << what;
    std::vector<std::string> last(functions.end() - long(studentFrames.size()), functions.end());
    EXPECT_EQ(studentFrames, last) << what;
    for (size_t i = report.rows.size() - studentFrames.size(); i < report.rows.size(); i++) {
        EXPECT_THAT(report.rows[i].location, StartsWith("crash_program.cpp:")) << what;
    }
}

// ---- Reports of the crashing program ----

// One way of dying and the report it must give.
struct CrashCase {
    std::string kind;                       // crash_program's argument
    std::vector<std::string> frame;
    int status;                             // exit status: 128 + the signal that ended it
    bool hint;
    bool sanitizersCatchItFirst;
};

// The framed report, a trace naming the student's functions down to
// main(), the closing note (and hint), and the end by the right signal.
void expectReports(const std::vector<CrashCase>& cases) {
    for (const CrashCase& c : cases) {
        if (SANITIZED && c.sanitizersCatchItFirst) continue;
        Crash crash = runCrashProgram({c.kind});
        EXPECT_EQ(c.status, crash.out.status) << c.kind << crash.out.stderrText;
        // The output pending before the crash comes out as output, ahead of the report.
        EXPECT_EQ("before the crash", crash.console.output) << c.kind;
        EXPECT_EQ(c.frame, crash.report.frame) << c.kind;
        expectReadableTrace(crash.report, STUDENT_CHAIN, c.kind);
        EXPECT_EQ(c.hint ? concat(NOTE, ERROR_HINT) : NOTE, crash.report.after) << c.kind;
        EXPECT_THAT(crash.out.stderrText, Not(HasSubstr("***"))) << c.kind;
    }
}

TEST(CrashReport, EachUncaughtExceptionGivesTheReportOfItsType) {
    expectReports({
        {"error", exceptionFrame("An ErrorException", "Error: the board is upside down"), 128 + SIGABRT, true, false},
        {"std-exception", exceptionFrame("A C++ exception", "index 7 is past the end"), 128 + SIGABRT, false, false},
        {"string", exceptionFrame("A string exception", "a string thrown"), 128 + SIGABRT, false, false},
        {"empty-string", exceptionFrame("A string exception", UNKNOWN_DETAILS), 128 + SIGABRT, false, false},
        {"c-string", exceptionFrame("A string exception", "a literal thrown"), 128 + SIGABRT, false, false},
        {"null-c-string", exceptionFrame("A string exception", UNKNOWN_DETAILS), 128 + SIGABRT, false, false},
        {"int", exceptionFrame("An int exception", "42"), 128 + SIGABRT, false, false},
        {"long", exceptionFrame("A long exception", "1234567890123"), 128 + SIGABRT, false, false},
        {"char", exceptionFrame("A char exception", "x"), 128 + SIGABRT, false, false},
        {"bool", exceptionFrame("A bool exception", "true"), 128 + SIGABRT, false, false},
        {"double", exceptionFrame("A double exception", "1.23457E+06"), 128 + SIGABRT, false, false},
        {"float", exceptionFrame("An exception", UNKNOWN_DETAILS), 128 + SIGABRT, false, false},
        {"class", exceptionFrame("An exception", UNKNOWN_DETAILS), 128 + SIGABRT, false, false},
    });
}

// Neither may recurse or hang: both give the report of an exception of
// unknown type.
TEST(CrashReport, TerminationWithoutAnExceptionOrWithAThrowingWhatIsAnUnknownException) {
    expectReports({
        {"terminate", exceptionFrame("An exception", UNKNOWN_DETAILS), 128 + SIGABRT, false, false},
        {"badly-described", exceptionFrame("An exception", UNKNOWN_DETAILS), 128 + SIGABRT, false, false},
    });
}

TEST(CrashReport, EachFatalSignalGivesItsReportAndEndsByThatSignal) {
    expectReports({
        {"null-write", signalFrame("A segmentation fault", SEGV_DETAILS), 128 + SIGSEGV, false, true},
        {"protected-write", signalFrame("A segmentation fault", SEGV_DETAILS), 128 + SIGSEGV, false, false},
        {"divide-by-zero",
         signalFrame("An arithmetic error", {" *** This typically happens when you divide by 0 or produce an overflow."}),
         128 + SIGFPE, false, true},
        {"abort",
         signalFrame("An abort error", {" *** This error is thrown by system functions that detect corrupt state."}),
         128 + SIGABRT, false, false},
    });
}

// The signal report called directly, as a program may: the values no
// installed handler receives.
TEST(CrashReport, TheSignalReportKnowsInterruptsAndTheStackOverflowMarker) {
    expectReports({
        {"interrupt-report",
         signalFrame("An interrupt error",
                     {" *** This typically happens when your code timed out because it was stuck in an infinite loop."}),
         128 + SIGINT, false, false},
        {"overflow-marker-report",
         signalFrame("A stack overflow", {" *** This can happen when you have a function that calls itself infinitely."}),
         128 + SIGABRT, false, false},
        {"unlisted-signal-report", signalFrame("A fatal error", {" *** No details were provided about the error."}),
         128 + SIGUSR1, false, false},
    });
}

TEST(CrashReport, AStackOverflowEndsInTheReportForASegmentationFault) {
    Crash crash = runCrashProgram({"stack-overflow"});
    EXPECT_EQ(128 + SIGSEGV, crash.out.status) << crash.out.stderrText;
    EXPECT_EQ(signalFrame("A segmentation fault", SEGV_DETAILS), crash.report.frame);
    // The innermost frames only: the recursion fills the trace, main() is out of reach.
    expectReadableTrace(crash.report, {"recurseForever(int)", "recurseForever(int)"}, "stack overflow");
    for (const std::string& function : functionsOf(crash.report)) EXPECT_EQ("recurseForever(int)", function);
    EXPECT_EQ(NOTE, crash.report.after);
}

// cerr no longer tied to cout, and no console: only the report itself
// can bring out what cout still holds, before the program dies.
TEST(CrashReport, WithoutAConsoleTheOutputPendingOnCoutComesOutFirst) {
    for (const char* kind : {"protected-write", "int"}) {
        Crash crash = runCrashProgram({kind, "cerr-untied"}, {{"NOCONSOLE", "true"}});
        EXPECT_EQ("before the crash", crash.out.stdoutText) << kind;
        Report report = readReport(crash.out.stderrText);
        ASSERT_GE(report.frame.size(), 3u) << kind << crash.out.stderrText;
        EXPECT_EQ(BANNER, report.frame[2]) << kind;
        expectReadableTrace(report, STUDENT_CHAIN, kind);
        EXPECT_FALSE(crash.out.backendStarted) << kind;
    }
}

// Switched off, an uncaught exception meets the runtime's own terminate
// handler again, whose abort the signal handlers, still in place, report.
TEST(CrashReport, SwitchedOffExceptionsGoBackToTheRuntimeWhileSignalsStillReport) {
    const std::vector<std::string> abortDetails = {
        " *** This error is thrown by system functions that detect corrupt state."};
    Crash thrown = runCrashProgram({"int", "reporter-off"});
    EXPECT_EQ(128 + SIGABRT, thrown.out.status);
    EXPECT_THAT(thrown.out.stderrText, HasSubstr("terminate called after throwing an instance of 'int'"));
    EXPECT_EQ(signalFrame("An abort error", abortDetails), thrown.report.frame);

    Crash fault = runCrashProgram({"protected-write", "reporter-off"});
    EXPECT_EQ(128 + SIGSEGV, fault.out.status);
    EXPECT_EQ(signalFrame("A segmentation fault", SEGV_DETAILS), fault.report.frame);
    expectReadableTrace(fault.report, STUDENT_CHAIN, "switched off");
}

// With the report never switched on, what cout held still reaches the
// console before the program ends as it would have without the library:
// the runtime's own message for an exception, the default action of the
// signal otherwise.
TEST(CrashReport, NeverSwitchedOnTheOutputPendingOnCoutStillComesOut) {
    struct Case {
        const char* kind;
        int status;
        std::string message;    // on the program's own standard error
    };
    const std::vector<Case> cases = {
        {"error", 128 + SIGABRT, "terminate called after throwing an instance of 'ErrorException'\n"},
        {"int", 128 + SIGABRT, "terminate called after throwing an instance of 'int'\n"},
        {"abort", 128 + SIGABRT, ""},
        {"protected-write", 128 + SIGSEGV, ""},
    };
    for (const Case& c : cases) {
        Crash crash = runCrashProgram({c.kind, "reporter-never-on"});
        EXPECT_EQ(c.status, crash.out.status) << c.kind << crash.out.stderrText;
        EXPECT_EQ("before the crash", crash.console.output) << c.kind;
        EXPECT_EQ("", crash.console.errors) << c.kind;
        EXPECT_EQ(0u, crash.out.stderrText.find(c.message)) << c.kind << ": " << crash.out.stderrText;
    }
}

// The program's cerr writes to its own standard error and faults once the
// six framing lines are out: the fault ends the process at once, with no
// second report, by the signal the report would have ended with, once the
// back end has delivered; the console says why the trace is missing.
TEST(CrashReport, AFaultDuringTheReportEndsTheProgramAtOnceByTheReportsOwnSignal) {
    const std::vector<std::string> firstLines = {"", " ***", BANNER};
    struct Case {
        const char* kind;
        int signum;
    };
    for (const Case& c : {Case{"abort", SIGABRT}, Case{"int", SIGABRT}, Case{"protected-write", SIGSEGV}}) {
        Crash crash = runCrashProgramWithLateLastWords({c.kind, "fault-while-reporting"});
        EXPECT_EQ(128 + c.signum, crash.out.status) << c.kind;
        EXPECT_EQ(LAST_WORDS, crash.out.stdoutAtStatus) << c.kind;
        EXPECT_EQ("before the crash", crash.console.output) << c.kind;
        std::vector<std::string> lines = splitLines(crash.out.stderrText);
        ASSERT_EQ(6u, lines.size()) << c.kind << crash.out.stderrText;
        EXPECT_EQ(firstLines, std::vector<std::string>(lines.begin(), lines.begin() + 3)) << c.kind;
        EXPECT_EQ(CUT_BY_FAULT + "\n", crash.console.errors) << c.kind;
    }
}

// A program that writes past a block of memory over the allocator's own
// records: the allocator aborts inside an allocation, which holds the
// allocator's lock for good in a program of several threads (the back
// end's notices have one), and the report's allocations meet that lock or
// the same broken records. The report shows its frame and says why it has
// no trace, and the program still ends by SIGABRT, once its back end has
// delivered, as it would have without the report; another thread that
// keeps using the heap changes none of that.
TEST(CrashReport, ACorruptHeapEndsByTheAbortOnceTheOutputIsDelivered) {
    if (SANITIZED) GTEST_SKIP() << "the sanitizers report the write past the block first";
    const std::vector<std::string> reportedFrame = concat(
        signalFrame("An abort error", {" *** This error is thrown by system functions that detect corrupt state."}),
        {CUT_BY_HEAP});
    struct Case {
        std::vector<std::string> twists;
        std::vector<std::string> frame;     // of the report, empty for none
    };
    const std::vector<Case> cases = {
        {{"reporter-on"}, reportedFrame},
        {{"reporter-on", "busy-heap-thread"}, reportedFrame},
        {{"reporter-on", "empty-cache"}, reportedFrame},
        {{"reporter-never-on"}, {}},
    };
    for (const Case& c : cases) {
        std::string what = c.twists.back();
        Crash crash = runCrashProgramWithLateLastWords(concat({"corrupt-heap"}, c.twists));
        EXPECT_EQ(128 + SIGABRT, crash.out.status) << what << crash.out.stderrText;
        EXPECT_EQ(LAST_WORDS, crash.out.stdoutAtStatus) << what << crash.out.stderrText;
        EXPECT_EQ("before the crash", crash.console.output) << what;
        if (c.frame.empty()) {
            EXPECT_EQ("", crash.console.errors) << what;
        } else {
            EXPECT_EQ(c.frame, crash.report.frame) << what;
            EXPECT_FALSE(crash.report.hasTrace) << what;
        }
    }
}

// An addr2line first on the search path (the scenario's folder "bin"): a
// shell script of these lines.
void installTool(const scripted::Scenario& scenario, const std::string& lines) {
    std::string tool = scenario.folder() + "/bin/addr2line";
    writeWholeFile(tool, "#!/bin/sh\n" + lines);
    ASSERT_EQ(0, ::chmod(tool.c_str(), 0755));
}

// A second thread writes to a protected page once it is given its cue:
// while the report of the first fault is written (the symbolising tool, a
// stand-in, gives it and waits for that fault before the real tool
// answers), or while the end waits for the back end (which gives it once
// the program has closed its command pipe). That fault waits for the first
// end: the program ends by the first signal once its back end has
// delivered, the report whole.
TEST(CrashReport, AFaultInAnotherThreadWaitsForTheFirstEnd) {
    enum Cue { BY_THE_TOOL, BY_THE_BACK_END };
    struct Case {
        const char* kind;
        const char* reporter;
        Cue cue;
        int status;
    };
    const std::vector<Case> cases = {
        {"protected-write", "reporter-on", BY_THE_TOOL, 128 + SIGSEGV},
        {"abort", "reporter-on", BY_THE_TOOL, 128 + SIGABRT},
        {"int", "reporter-on", BY_THE_TOOL, 128 + SIGABRT},
        {"protected-write", "reporter-on", BY_THE_BACK_END, 128 + SIGSEGV},
        {"protected-write", "reporter-never-on", BY_THE_BACK_END, 128 + SIGSEGV},
        {"abort", "reporter-never-on", BY_THE_BACK_END, 128 + SIGABRT},
    };
    for (const Case& c : cases) {
        std::string what = std::string(c.kind) + ", " + c.reporter + (c.cue == BY_THE_TOOL ? ", tool" : ", back end");
        scripted::Scenario scenario;
        std::string cue = scenario.folder() + "/cue";
        std::string lastWords = LAST_WORDS;
        if (c.cue == BY_THE_TOOL) {
            scenario.script(LATE_LAST_WORDS);
            // The real tool is on the search path after the stand-in's folder.
            installTool(scenario, "echo go > \"$CRASH_CUE\"\n"
                                  "while [ ! -e \"$CRASH_CUE.faulting\" ]; do sleep 0.01; done\nsleep 0.2\n"
                                  "PATH=${PATH#*:} exec addr2line \"$@\"\n");
        } else {
            scenario.script({"eof", "console go", "sleep 300", "console last words"});
            cue = scenario.folder() + "/stdout";
            lastWords = "go\n" + LAST_WORDS;
        }
        Crash crash = runCrashProgram(scenario, {c.kind, c.reporter, "second-fault-on-cue"}, {{"CRASH_CUE", cue}});
        EXPECT_EQ(c.status, crash.out.status) << what << crash.out.stderrText;
        EXPECT_EQ(lastWords, crash.out.stdoutAtStatus) << what;
        EXPECT_EQ(0, ::access((cue + ".faulting").c_str(), F_OK)) << what << ": the second thread never faulted";
        EXPECT_EQ("before the crash", crash.console.output) << what;
        if (std::string(c.reporter) == "reporter-on") {
            EXPECT_EQ(1u, countOf(crash.console.errors, BANNER)) << what << crash.console.errors;
            EXPECT_TRUE(crash.report.hasTrace) << what << crash.console.errors;
            EXPECT_EQ(NOTE, crash.report.after) << what;
        } else {
            EXPECT_EQ("", crash.console.errors) << what;
        }
    }
}

// A handler of the program's own, installed after the crash reporter's
// (or start-up's hook, when the report is never switched on), that passes
// the signal on to the handler it replaced: the report shows once, and the
// signal ends the program instead of coming back to that handler.
TEST(CrashReport, AHandlerThatPassesTheSignalOnToTheReportEndsTheProgramByIt) {
    struct Case {
        const char* kind;
        const char* reporter;
        int signum;
        size_t reports;
    };
    const std::vector<Case> cases = {
        {"protected-write", "reporter-on", SIGSEGV, 1},
        {"abort", "reporter-on", SIGABRT, 1},
        {"protected-write", "reporter-never-on", SIGSEGV, 0},
        {"abort", "reporter-never-on", SIGABRT, 0},
    };
    for (const Case& c : cases) {
        std::string what = std::string(c.kind) + ", " + c.reporter;
        Crash crash = runCrashProgram({c.kind, c.reporter, "chained-handler"});
        EXPECT_EQ(128 + c.signum, crash.out.status) << what << crash.out.stderrText;
        EXPECT_THAT(crash.out.stderrText, Not(HasSubstr("again and again"))) << what;
        EXPECT_EQ("before the crash", crash.console.output) << what;
        EXPECT_EQ(c.reports, countOf(crash.console.errors, BANNER)) << what;
    }
}

// The program's cerr never finishes a write: the watchdog ends the report
// after ten seconds, by the signal the report would have ended with, once
// the back end has delivered.
void expectWatchdogEnds(const char* kind, int signum) {
    auto start = std::chrono::steady_clock::now();
    Crash crash = runCrashProgramWithLateLastWords({kind, "hang-while-reporting"});
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(128 + signum, crash.out.status) << kind;
    EXPECT_GE(seconds, 10.0) << kind;
    EXPECT_EQ(LAST_WORDS, crash.out.stdoutAtStatus) << kind;
    // The report's cerr never got a line out; the console says why.
    EXPECT_EQ(CUT_BY_TIME_LIMIT + "\n", crash.console.errors) << kind;
}

TEST(CrashReport, AHangingSignalReportIsEndedByTheWatchdog) {
    expectWatchdogEnds("protected-write", SIGSEGV);
}

TEST(CrashReport, AHangingExceptionReportIsEndedByTheWatchdog) {
    expectWatchdogEnds("int", SIGABRT);
}

// An addr2line first on the search path that never answers: it notes its
// process and the one it starts in the scenario's file "helpers", then
// does what the rest of its script says.
void installHangingTool(const scripted::Scenario& scenario, const std::string& rest) {
    installTool(scenario, "echo $$ >> helpers\nsleep 300 &\necho $! >> helpers\n" + rest + "wait\n");
}

// Both processes the tool noted have ended.
void expectToolEnded(const scripted::Scenario& scenario, const std::string& what) {
    std::vector<std::string> helpers = splitLines(readWholeFile(scenario.folder() + "/helpers"));
    ASSERT_EQ(2u, helpers.size()) << what << ": the stand-in never ran";
    for (const std::string& helper : helpers) {
        pid_t pid = pid_t(std::stol(helper));
        bool ended = backend_driver::processEnds(pid, 5);
        EXPECT_TRUE(ended) << what << ": process " << pid << " of the tool is left running";
        if (!ended) ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, WNOHANG);   // adopted by the test when the program ended
    }
}

// The tool never answers: the watchdog ends the report after ten seconds,
// and the tool with all it started, in its own process group.
TEST(CrashReport, ASymbolisingToolThatNeverAnswersIsEndedWithTheReport) {
    scripted::Scenario scenario;
    scenario.script(LATE_LAST_WORDS);
    installHangingTool(scenario, "");
    auto start = std::chrono::steady_clock::now();
    Crash crash = runCrashProgram(scenario, {"protected-write"});
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_EQ(128 + SIGSEGV, crash.out.status) << crash.out.stderrText;
    EXPECT_GE(seconds, 10.0);
    EXPECT_EQ(LAST_WORDS, crash.out.stdoutAtStatus);
    EXPECT_EQ(concat(signalFrame("A segmentation fault", SEGV_DETAILS), {CUT_BY_TIME_LIMIT}), crash.report.frame);
    expectToolEnded(scenario, "watchdog");
}

// The program is sent SIGTERM, SIGHUP or SIGINT while the tool runs (the
// tool sends it, to the parent of its process group's leader): the signal
// ends the program, and the tool with all it started, with or without the
// console.
TEST(CrashReport, ATerminationSignalDuringTheReportEndsTheSymbolisingToolToo) {
    struct Case {
        int signum;
        const char* name;
        bool console;
    };
    const std::vector<Case> cases = {
        {SIGTERM, "TERM", true},
        {SIGHUP, "HUP", true},
        {SIGINT, "INT", true},
        {SIGTERM, "TERM", false},
    };
    for (const Case& c : cases) {
        std::string what = std::string(c.name) + (c.console ? "" : ", without a console");
        scripted::Scenario scenario;
        installHangingTool(scenario, "set -- $(cat /proc/$$/stat)\nset -- $(cat /proc/$5/stat)\nkill -" +
                                         std::string(c.name) + " $4\n");
        std::map<std::string, std::string> env;
        if (!c.console) env["NOCONSOLE"] = "true";
        Crash crash = runCrashProgram(scenario, {"protected-write"}, env);
        EXPECT_EQ(128 + c.signum, crash.out.status) << what << crash.out.stderrText;
        expectToolEnded(scenario, what);
    }
}

TEST(CrashReport, AProgramPathWithQuotesBlanksAndCommandsReachesTheToolAsOneWord) {
    scripted::Scenario scenario;
    std::string path = scenario.folder() + "/it's '$(touch X)' here";
    ASSERT_EQ(0, ::symlink(TVK_CRASH_PROGRAM, path.c_str()));
    scripted::Outcome out = scenario.programPath(path).extraArguments({"protected-write"}).runProgram(TVK_CRASH_PROGRAM);
    EXPECT_EQ(128 + SIGSEGV, out.status);
    struct stat st;
    EXPECT_NE(0, ::stat((scenario.folder() + "/X").c_str(), &st)) << "the shell ran the command in the path";
    // The tool read the program through that path: the student's lines are there.
    expectReadableTrace(readReport(consoleOf(out.received).errors), STUDENT_CHAIN, path);
}

// ---- The symbolising tool ----

// This program's own path, as the tool needs it.
std::string thisProgram() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n < 0) return "";
    path[n] = '\0';
    return path;
}

class ProgramPath : public ::testing::Test {
protected:
    void use(const std::string& path) {
        std::vector<char> word(path.begin(), path.end());
        word.push_back('\0');
        exceptions::setProgramNameForStackTrace(word.data());
    }

    void TearDown() override {
        use("");
    }
};

__attribute__((noinline)) int symbolisedHere() { return __LINE__; }

using SymbolisingTool = ProgramPath;

TEST_F(SymbolisingTool, GivesOneLinePerAddressInOrderWithTheLocationInParentheses) {
    use(thisProgram());
    void* known = reinterpret_cast<void*>(&symbolisedHere);
    void* unknown = reinterpret_cast<void*>(uintptr_t(0x10));
    std::string location = " (crash_test.cpp:" + std::to_string(symbolisedHere()) + ")";

    std::string output;
    void* addresses[] = {known, unknown, known};
    EXPECT_EQ(0, stacktrace::addr2line_all(addresses, 3, output));
    std::vector<std::string> lines = stringSplit(output, "\n");
    ASSERT_EQ(3u, lines.size()) << output;
    EXPECT_THAT(lines[0], StartsWith("0x"));
    EXPECT_THAT(lines[0], EndsWith(location));
    EXPECT_EQ("?? ??:0", lines[1]);
    EXPECT_EQ(lines[0], lines[2]);
    EXPECT_EQ("crash_test.cpp:" + std::to_string(symbolisedHere()), stacktrace::addr2line_clean(lines[0]));

    std::string single, fromVector;
    EXPECT_EQ(0, stacktrace::addr2line(known, single));
    EXPECT_EQ(lines[0] + "\n", single);
    EXPECT_EQ(0, stacktrace::addr2line_all(std::vector<void*>{unknown, known}, fromVector));
    EXPECT_EQ(lines[1] + "\n" + lines[0] + "\n", fromVector);
}

TEST_F(SymbolisingTool, ItsErrorsAreReadLikeOutputAndNoAddressesRunNothing) {
    use("/nowhere/to be found");
    void* address = reinterpret_cast<void*>(&symbolisedHere);
    std::string output;
    EXPECT_NE(0, stacktrace::addr2line(address, output));
    EXPECT_THAT(output, HasSubstr("/nowhere/to be found"));

    // With no addresses there is no run, so no complaint about the program either.
    output = "old";
    EXPECT_EQ(0, stacktrace::addr2line_all(nullptr, 0, output));
    EXPECT_EQ("", output);
}

TEST_F(SymbolisingTool, CapturedOutputKeepsLongLinesWholeAndErrorsJoined) {
    std::string output = "old";
    std::string command = "{ printf '%070000d\\n' 0; echo oops >&2; exit 3; }";
    int status = stacktrace::execAndCapture(command, output);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(3, WEXITSTATUS(status));
    EXPECT_TRUE(output == std::string(70000, '0') + "\noops\n") << output.size() << " bytes";
}

TEST_F(SymbolisingTool, CleaningKeepsTheTextOfTheLastParentheses) {
    struct Case {
        std::string line;
        std::string location;
    };
    const Case cases[] = {
        {"main (in prog) (main.cpp:42)", "main.cpp:42"},
        {"0x1a2b (board.cpp:7)", "board.cpp:7"},
        {"f (in prog) (unfinished.cpp:3", "unfinished.cpp:3"},
        {"no blank before(it.cpp:5)", "no blank before(it.cpp:5"},
        {"  ?? ??:0  ", "?? ??:0"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.location, stacktrace::addr2line_clean(c.line)) << c.line;
}

// ---- The stack-trace block ----

} // namespace

// A chain of template members and operators for the stack-trace block to
// name: outside the anonymous namespace, so that the loader sees them, and
// whole, each under its own name.
#define NAMED_FRAME __attribute__((noinline, noclone))

template <typename T>
struct Outer {
    NAMED_FRAME static void relay(const std::vector<std::vector<int>>&, std::ostream& out) {
        exceptions::printStackTrace(out);
        asm volatile("");
    }

    NAMED_FRAME void operator>(int) const {
        relay({}, *capture);
    }

    std::ostringstream* capture;
};

NAMED_FRAME std::ostream& operator<<(std::ostream& out, const Outer<std::map<int, std::string>>& outer) {
    outer > 1;
    asm volatile("");
    return out;
}

namespace {

using StackTraceBlock = ProgramPath;

TEST_F(StackTraceBlock, ShortensNamesHidesTheMachineryAndAlignsTheLocations) {
    use(thisProgram());
    std::ostringstream block;
    Outer<std::map<int, std::string>> outer{&block};
    std::cout << outer;

    Report report = readReport(block.str());
    ASSERT_TRUE(report.hasTrace) << block.str();
    std::vector<std::string> functions = functionsOf(report);
    ASSERT_GE(functions.size(), 3u) << block.str();
    EXPECT_THAT(std::vector<std::string>(functions.begin(), functions.begin() + 3),
                ElementsAre("Outer::relay(vector const&, ostream&)", "Outer::operator>(int) const",
                            "operator<<(ostream&, Outer const&)"));
    for (const Row& row : report.rows) {
        EXPECT_FALSE(isHiddenFrame(row.function)) << row.function;
        EXPECT_EQ(report.rows[0].functionColumn, row.functionColumn) << row.function;
    }
    EXPECT_THAT(report.rows[0].location, StartsWith("crash_test.cpp:"));
    EXPECT_EQ(NOTE, report.after);
}

TEST_F(StackTraceBlock, WithoutLocationsTheHeadingSaysNothingOfLineNumbers) {
    use("/nowhere/to be found");
    std::ostringstream block;
    exceptions::printStackTrace(block);
    std::vector<std::string> lines = splitLines(block.str());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(" *** Stack trace:", lines[0]);
    // Width 0: each row is " *** ", two blanks and the function.
    for (size_t i = 1; i + NOTE.size() < lines.size(); i++) EXPECT_THAT(lines[i], StartsWith(" ***   ")) << lines[i];
}

// ---- Switching the handlers ----

struct sigaction actionFor(int signum) {
    struct sigaction action;
    sigaction(signum, nullptr, &action);
    return action;
}

void originalTerminate() {
    std::abort();
}

TEST(CrashHandlers, SwitchingOnTwiceAndOffOnceGivesBackTheFirstTerminateHandler) {
    std::set_terminate(originalTerminate);
    void (*before)(int) = actionFor(SIGSEGV).sa_handler;
    exceptions::setTopLevelExceptionHandlerEnabled(false);
    EXPECT_EQ(before, actionFor(SIGSEGV).sa_handler) << "never switched on: nothing installed";
    EXPECT_EQ(&originalTerminate, std::get_terminate());

    exceptions::setTopLevelExceptionHandlerEnabled(true);
    exceptions::setTopLevelExceptionHandlerEnabled(true);
    EXPECT_NE(&originalTerminate, std::get_terminate());
    exceptions::setTopLevelExceptionHandlerEnabled(false);
    EXPECT_EQ(&originalTerminate, std::get_terminate());
    EXPECT_FALSE(exceptions::getTopLevelExceptionHandlerEnabled());

    // The signal handlers stay, on a stack of their own.
    for (int signum : {SIGSEGV, SIGILL, SIGFPE, SIGABRT}) {
        struct sigaction action = actionFor(signum);
        EXPECT_NE(before, action.sa_handler) << signum;
        EXPECT_NE(SIG_DFL, action.sa_handler) << signum;
        EXPECT_NE(0, action.sa_flags & SA_ONSTACK) << signum;
    }
    stack_t stack;
    ASSERT_EQ(0, sigaltstack(nullptr, &stack));
    EXPECT_EQ(0, stack.ss_flags & SS_DISABLE);
    EXPECT_GE(stack.ss_size, size_t(256 * 1024));
}

#ifdef TVK_CHECKERBOARD
// ---- The demonstration, end to end against tvk.jar ----

TEST(CrashReportEndToEnd, TheCheckerboardReportsAFatalSignalOnItsConsole) {
    std::string program = TVK_CHECKERBOARD;
    ChildSetup setup;
    setup.descriptors = {{0, Descriptor::toChild()}, {1, Descriptor::fromChild()}, {2, Descriptor::fromChild()}};
    setup.folder = program.substr(0, program.rfind('/'));
    ChildProcess board(setup, {"./checkerboard"});
    const std::string& outText = board.received(1);
    const std::string& errText = board.received(2);
    // The pipes are read until every writer has closed them (the program and
    // its back end), or the time is up.
    bool waiting = board.drain(120, [&] { return outText.find("Press ENTER") != std::string::npos; });
    board.signal(waiting ? SIGSEGV : SIGKILL);     // a fatal signal while it waits for ENTER
    bool ended = board.drain(120);
    board.closeWhenSent(0);
    board.waitOrKill(60);
    int status = board.rawStatus();

    ASSERT_TRUE(waiting) << outText << errText;
    EXPECT_TRUE(ended);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(SIGSEGV, WTERMSIG(status));
    EXPECT_THAT(errText, HasSubstr("\n ***\n" + BANNER + "\n *** A segmentation fault occurred during program execution.\n"));
    // Off screen the console is the terminal: the report comes once.
    EXPECT_EQ(1u, countOf(errText, BANNER)) << errText;
    EXPECT_TRUE(std::regex_search(errText, std::regex(" \\*\\*\\* checkerboard\\.cpp:[0-9]+ +main\\(\\)\n"))) << errText;
    EXPECT_THAT(errText, HasSubstr(NOTE[2]));
}
#endif

} // namespace
