/*
 * console_test.cpp: the console stream buffers and console functions, as
 * the lines they send to the scripted back end.
 */
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console.h"
#include "exceptions.h"
#include "platform.h"
#include "simpio.h"
#include "support/scripted_backend.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

std::string print(const std::string& quotedText, bool isStderr) {
    return "QVRConsole.print(" + quotedText + "," + (isStderr ? "true" : "false") + ")";
}

const std::string PRINTLN = "QVRConsole.println()";
const std::string GETLINE = "QVRConsole.getLine()";

TEST(ConsoleOutput, EachLineSegmentIsOnePrintAndEachNewlineOnePrintln) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.run([] {
        std::cout << "a\n\nb" << std::flush;
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_THAT(out.received, ElementsAre(print("\"a\"", false), PRINTLN, print("\"\"", false), PRINTLN,
                                          print("\"b\"", false)));
}

TEST(ConsoleOutput, LongTextGoesOutInPiecesOfTheBufferSize) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.run([] {
        std::cout << std::string(1500, 'x') << std::flush;
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_THAT(out.received, ElementsAre(print("\"" + std::string(1024, 'x') + "\"", false),
                                          print("\"" + std::string(476, 'x') + "\"", false)));
}

TEST(ConsoleOutput, ErrorOutputIsSentCharacterByCharacterMarkedTrue) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.run([] {
        std::cerr << "ab\n";
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_THAT(out.received, ElementsAre(print("\"a\"", true), print("\"b\"", true), print("\"\"", true),
                                          PRINTLN));
}

// The back end reads the quoted text exactly: a backslash that ends a
// segment is sent as it is, escaped like any other, on either stream.
TEST(ConsoleOutput, TextIsQuotedExactlyAsPrinted) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.run([] {
        std::cout << "C:\\" << std::flush << "say \"hi\"\t" << std::flush << "\\\\" << std::flush;
        std::cerr << "a\\";
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_THAT(out.received, ElementsAre(print("\"C:\\\\\"", false), print("\"say \\042hi\\042\\t\"", false),
                                          print("\"\\\\\\\\\"", false), print("\"a\"", true),
                                          print("\"\\\\\"", true)));
}

TEST(ConsoleOutput, PendingTextIsFlushedWhenMainReturns) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.run([] {
        std::cout << "bye";
        return 3;
    });
    EXPECT_EQ(3, out.status) << out.stderrText;
    EXPECT_THAT(out.received, ElementsAre(print("\"bye\"", false)));
}

// A program dying of a signal sends what cout holds by a path of its own
// that may not allocate: it must send the very lines a flush sends, with
// every escape, the empty print before a newline and the final backslash
// as it is.
TEST(ConsoleOutput, TextPendingWhenTheProgramDiesOfASignalGoesOutAsAFlushSendsIt) {
    static const std::string text = "say \"hi\"\ttab\n\nC:\\dir\\\n\xe9\xff\x01 bytes\\";
    scripted::Scenario flushed;
    scripted::Outcome byFlush = flushed.run([] {
        std::cout << text << std::flush;
        return 0;
    });
    scripted::Scenario signalled;
    scripted::Outcome bySignal = signalled.run([] {
        std::cout << text;
        raise(SIGSEGV);
        return 0;
    });
    EXPECT_EQ(128 + SIGSEGV, bySignal.status) << bySignal.stderrText;
    ASSERT_EQ(7u, byFlush.received.size());
    EXPECT_EQ(byFlush.received, bySignal.received);
    EXPECT_EQ(print("\"\\351\\377\\001 bytes\\\\\"", false), bySignal.received.back());
}

// C's streams write into cout's buffer: printf and puts text waits there
// with cout's and goes out at its newline, as a terminal shows a line;
// stderr's goes out at once, marked as error output, after what was
// pending as ordinary output. A program that takes the C++ streams off C
// itself keeps them on the console.
TEST(ConsoleOutput, CStreamsTakeTheirPlaceAmongCoutAndCerr) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.run([] {
        std::ios_base::sync_with_stdio(false);
        std::cout << "a";
        std::printf("b%d\n", 1);
        std::puts("c");
        std::cout << "d" << std::flush;
        std::fprintf(stderr, "e\n");
        std::cout << "f";
        std::putchar('g');
        std::fflush(stdout);
        std::cerr << "h";
        errno = ERANGE;
        std::perror("i");
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("", out.stdoutText);
    EXPECT_THAT(out.received, ElementsAre(print("\"ab1\"", false), PRINTLN, print("\"c\"", false), PRINTLN,
                                          print("\"d\"", false), print("\"e\"", true), PRINTLN,
                                          print("\"fg\"", false), print("\"h\"", true),
                                          print("\"i: Numerical result out of range\"", true), PRINTLN));
}

// C keeps nothing back: what printf wrote last, without a newline, is sent
// however the program ends.
TEST(ConsoleOutput, PrintfTextPendingAtTheEndGoesOut) {
    struct Case {
        const char* how;
        int status;
    };
    const Case cases[] = {{"return", 0}, {"exit", 0}, {"abort", 128 + SIGABRT}};
    for (const Case& c : cases) {
        static std::string how;
        how = c.how;
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.run([] {
            std::cout << "cout\n";
            std::printf("printf");
            if (how == "exit") std::exit(0);
            if (how == "abort") std::abort();
            return 0;
        });
        EXPECT_EQ(c.status, out.status) << c.how << ": " << out.stderrText;
        EXPECT_THAT(out.received, ElementsAre(print("\"cout\"", false), PRINTLN, print("\"printf\"", false)))
            << c.how;
    }
}

TEST(ConsoleFunctions, SendTheirCommandsAheadOfPendingText) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.run([] {
        std::cout << "x";
        clearConsole();
        setConsoleLocation(10, 20);
        setConsoleSize(800, 600.5);
        setConsoleFont("Monospaced-20");
        std::cout << std::flush;
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_THAT(out.received, ElementsAre("QVRConsole.clear()", "QVRConsole.setLocation(10, 20)",
                                          "QVRConsole.setSize(800, 600.5)", "QVRConsole.setFont(\"Monospaced-20\")",
                                          print("\"x\"", false)));
}

TEST(ConsoleFunctions, SettingsKeepTheirValues) {
    EXPECT_FALSE(getConsoleExitProgramOnClose());
    setConsoleExitProgramOnClose(true);
    EXPECT_TRUE(getConsoleExitProgramOnClose());
    setConsoleExitProgramOnClose(false);

    EXPECT_FALSE(exceptions::getTopLevelExceptionHandlerEnabled());
    setConsolePrintExceptions(true);
    EXPECT_TRUE(exceptions::getTopLevelExceptionHandlerEnabled());
    setConsolePrintExceptions(false);
    EXPECT_FALSE(exceptions::getTopLevelExceptionHandlerEnabled());
}

TEST(ConsoleInput, LinesAreFetchedOneAtATimeAfterThePromptIsShown) {
    const std::string longest(1022, 'y');
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await 2", "send result:hello world", "await", "send result:", "await",
                 "send result:" + longest, "await", "send result:\xff" "after"})
        .run([] {
            std::cout << "Name? ";
            std::string line;
            for (int i = 0; i < 4; i++) {
                std::getline(std::cin, line);
                scripted::report("[" + line + "] " + std::to_string(line.size()));
            }
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("[hello world] 11\n[] 0\n[" + longest + "] 1022\n[\xff" "after] 6\n", out.stdoutText);
    EXPECT_THAT(out.received, ElementsAre(print("\"Name? \"", false), GETLINE, GETLINE, GETLINE, GETLINE));
}

TEST(ConsoleInput, LinesLongerThanTheBufferReadWholeAndLaterLinesStillRead) {
    const std::string justTooLong(1023, 'z');
    const std::string huge(100000, 'w');
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await", "send result:" + justTooLong, "await", "send result:" + huge, "await",
                 "send result:short"})
        .run([] {
            for (int i = 0; i < 3; i++) {
                std::string line = getLine();
                scripted::report(std::to_string(line.size()) + " " + line.substr(0, 5));
            }
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("1023 zzzzz\n100000 wwwww\n5 short\n", out.stdoutText);
    EXPECT_THAT(out.received, ElementsAre(GETLINE, GETLINE, GETLINE));
}

TEST(ConsoleInput, AnErrorLineDuringAReadFailsTheStreamAndClearsTheReadFlag) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"await", "send error:console gone"})
        .run([] {
            std::string line;
            bool read = static_cast<bool>(std::getline(std::cin, line));
            scripted::report(read ? "read" : "failed");
            scripted::report(getPlatform()->isBlockedForConsoleIO() ? "blocked" : "not blocked");
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("failed\nnot blocked\n", out.stdoutText);
}

// scanf, getchar, fgets and cin read the typed lines through one stream,
// as they read a terminal: each character once, in order, the newline that
// scanf leaves after its number included; a prompt printed before shows
// first, and the end of console input is the end of C's stdin.
TEST(ConsoleInput, CStreamsAndCinReadTheSameLinesInOrder) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await 2", "send result:12 apples", "await", "send result:7", "await", "send result:second line",
                 "await", "send result:third", "await", "send error:Console input ended"})
        .run([] {
            int first = 0;
            int second = 0;
            std::string word;
            std::string rest;
            std::string line;
            char last[16] = "";
            std::printf("Number? ");
            std::scanf("%d", &first);
            std::cin >> word;
            int newline = std::getchar();
            std::scanf("%d", &second);
            std::getline(std::cin, rest);
            std::getline(std::cin, line);
            std::fgets(last, sizeof last, stdin);
            int end = std::getchar();
            scripted::report(std::to_string(first) + " [" + word + "] " + std::to_string(newline) + " " +
                             std::to_string(second) + " [" + rest + "] [" + line + "] [" + last + "] " +
                             std::to_string(end) + (std::feof(stdin) ? " at its end" : " not at its end"));
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("12 [apples] 10 7 [] [second line] [third\n] -1 at its end\n", out.stdoutText);
    EXPECT_THAT(out.received, ElementsAre(print("\"Number? \"", false), GETLINE, GETLINE, GETLINE, GETLINE, GETLINE));
}

// freopen moves C's stdin and stdout onto files, as in any program; cin
// reads through stdin and follows it, cout stays on the console.
TEST(ConsoleInput, FreopenMovesCsStreamsOntoFilesAndCinFollowsStdin) {
    scripted::Scenario scenario;
    writeWholeFile(scenario.folder() + "/typed.txt", "5 six\n");
    scripted::Outcome out = scenario.run([] {
        if (std::freopen("typed.txt", "r", stdin) == nullptr) scripted::report("stdin not moved");
        int number = 0;
        std::string word;
        std::scanf("%d", &number);
        std::cin >> word;
        if (std::freopen("printed.txt", "w", stdout) == nullptr) scripted::report("stdout not moved");
        std::printf("%d %s\n", number, word.c_str());
        std::fflush(stdout);
        std::cout << "on the console" << std::flush;
        scripted::report("printed: " + readWholeFile("printed.txt"));
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("printed: 5 six\n\n", out.stdoutText);
    EXPECT_THAT(out.received, ElementsAre(print("\"on the console\"", false)));
}

// ---- Ending ----

// Text still in cout goes out first: the back end reads nothing after the
// exit command, and the text would be lost.
TEST(Ending, CloseConsoleAndExitSendsPendingTextAheadOfTheExitCommand) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.run([]() -> int {
        std::cout << "pending";
        closeConsoleAndExit();
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_THAT(out.received, ElementsAre(print("\"pending\"", false), "GWindow.exitGraphics()"));
    EXPECT_FALSE(out.backendTerminated);
}

} // namespace
