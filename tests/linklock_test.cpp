/*
 * linklock_test.cpp: threads that draw, ask, add and remove objects, print,
 * read and wait for events at once, against the scripted back end: every
 * line arrives whole, each operation's lines stay together, each reply
 * reaches the thread that asked, shared compounds keep their counts, and
 * the uses that cannot be shared (two event waits, two console reads) give
 * the second thread a clear error.
 *
 * Each scenario runs in a process of its own; its threads are started with
 * the library's fork and share what they need through the globals beside
 * each test. What a thread finds is reported on the program's own standard
 * output (scripted::report) and compared by the test.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "error.h"
#include "gevents.h"
#include "ginteractors.h"
#include "gobjects.h"
#include "gwindow.h"
#include "platform.h"
#include "simpio.h"
#include "thread.h"
#include "support/console_text.h"
#include "support/error_of.h"
#include "support/quoted_id.h"
#include "support/scripted_backend.h"
#include "support/split_lines.h"

namespace {

using ::testing::ElementsAre;

const int THREADS = 8;

std::atomic<int> threadsStarted{0};

// Starts fn on THREADS library threads and joins them all.
void runOnThreads(void (*fn)()) {
    std::vector<Thread> threads;
    for (int i = 0; i < THREADS; i++) threads.push_back(fork(fn));
    for (Thread& t : threads) join(t);
}

// Called first by each thread: they all begin their work together.
void startTogether() {
    threadsStarted++;
    while (threadsStarted < THREADS) std::this_thread::yield();
}

void napMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A script step pair that answers the next line beginning with text.
std::vector<std::string> answerEach(int count, const std::string& text, const std::string& reply) {
    std::vector<std::string> steps;
    for (int i = 0; i < count; i++) {
        steps.push_back("awaitline " + text);
        steps.push_back("send " + reply);
    }
    return steps;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::string ACK = "result:___qvr___ack___";

// "\"0x1a2b\"" of a line that names ids.
std::string firstQuotedArgument(const std::string& line) {
    size_t open = line.find('"');
    size_t close = line.find('"', open + 1);
    return open == std::string::npos || close == std::string::npos ? "" : line.substr(open, close - open + 1);
}

// ---- Drawing from several threads ----

const int RECTS_PER_THREAD = 150;
GWindow* drawingWindow = nullptr;
std::atomic<int> nextRow{0};

// Thread r fills the squares (k, r), k from 0 up, one fillRect each.
void fillOwnRow() {
    int row = nextRow++;
    startTogether();
    for (int k = 0; k < RECTS_PER_THREAD; k++) drawingWindow->fillRect(k, row, 1, 1);
}

// The six lines of one fillRect, in order, naming one temporary rectangle;
// the location it was given.
struct FilledSquare {
    bool whole = false;
    int x = -1, y = -1;
};

FilledSquare readFillRect(const std::vector<std::string>& lines, size_t at, const std::string& window) {
    static const std::regex create(R"re(GRect\.create\(("0x[0-9a-f]+"), 1, 1\))re");
    std::smatch m;
    FilledSquare square;
    if (at + 6 > lines.size() || !std::regex_match(lines[at], m, create)) return square;
    std::string id = m[1];
    static const std::regex location(R"re(GObject\.setLocation\("0x[0-9a-f]+", (\d+), (\d+)\))re");
    std::smatch where;
    std::string locationLine = lines[at + 1];
    if (locationLine.rfind("GObject.setLocation(" + id + ", ", 0) != 0
        || !std::regex_match(locationLine, where, location)) {
        return square;
    }
    square.whole = lines[at + 2] == "GObject.setColor(" + id + ", \"red\")"
                   && lines[at + 3] == "GObject.setFilled(" + id + ", true)"
                   && lines[at + 4] == "GWindow.draw(" + window + ", " + id + ")"
                   && lines[at + 5] == "GObject.delete(" + id + ")";
    square.x = std::stoi(where[1]);
    square.y = std::stoi(where[2]);
    return square;
}

TEST(DrawingThreads, EveryFillRectArrivesAsSixWholeLinesTogether) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"await 2", "send result:ok"}).run([] {
        GWindow window(200, 100);
        window.setColor("red");
        drawingWindow = &window;
        runOnThreads(fillOwnRow);
        return 0;
    });
    ASSERT_EQ(0, out.status) << out.stderrText;
    ASSERT_EQ(3u + 6u * THREADS * RECTS_PER_THREAD, out.received.size());
    std::string window = firstQuotedArgument(out.received[1]);
    std::map<int, int> nextInRow;       // each thread's squares in its own order
    for (size_t at = 3; at < out.received.size(); at += 6) {
        FilledSquare square = readFillRect(out.received, at, window);
        ASSERT_TRUE(square.whole) << "lines " << at << " on: " << out.received[at] << " / "
                                  << out.received[at + 1];
        EXPECT_EQ(nextInRow[square.y]++, square.x) << "row " << square.y;
    }
    ASSERT_EQ(size_t(THREADS), nextInRow.size());
    for (const auto& row : nextInRow) EXPECT_EQ(RECTS_PER_THREAD, row.second) << "row " << row.first;
}

// ---- Replies ----

const int QUERIES_PER_THREAD = 40;
std::atomic<int> foreignReplies{0};

// The scripted back end answers every text query with the id it names, so
// a thread that reads another's reply sees a foreign id. A thread asks its
// own field, or the Platform's member as a program that includes
// platform.h calls it.
template <typename Ask>
void askOwnFieldItsText(Ask ask) {
    startTogether();
    GTextField field;
    std::string own = idText(&field);
    for (int i = 0; i < QUERIES_PER_THREAD; i++) {
        if (ask(field) != own) foreignReplies++;
    }
}

TEST(AskingThreads, EachQueryGetsTheReplyToItsOwnLine) {
    struct Case { const char* asker; void (*thread)(); };
    const Case cases[] = {
        {"GTextField::getText", [] { askOwnFieldItsText([](GTextField& f) { return f.getText(); }); }},
        {"Platform::getText",
         [] { askOwnFieldItsText([](GTextField& f) { return getPlatform()->getText(&f); }); }},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        scripted::Outcome out = scenario
            .script(answerEach(THREADS * QUERIES_PER_THREAD, "GTextField.getText(", "result:${matched}"))
            .run([&] {
                runOnThreads(c.thread);
                scripted::report("foreign replies: " + std::to_string(foreignReplies.load()));
                return 0;
            });
        EXPECT_EQ(0, out.status) << c.asker << ": " << out.stderrText;
        EXPECT_EQ("foreign replies: 0\n", out.stdoutText) << c.asker;
        static const std::regex wellFormed(
            R"re(GTextField\.(create\("0x[0-9a-f]+", 10\)|getText\("0x[0-9a-f]+"\))|GObject\.delete\("0x[0-9a-f]+"\))re");
        for (const std::string& line : out.received) {
            EXPECT_TRUE(std::regex_match(line, wellFormed)) << c.asker << ": " << line;
        }
        EXPECT_EQ(size_t(THREADS * (QUERIES_PER_THREAD + 2)), out.received.size()) << c.asker;
    }
}

// ---- A compound and a window shared by threads ----

const int OBJECTS_PER_THREAD = 400;
GWindow* sharedWindow = nullptr;
GCompound* sharedCompound = nullptr;
std::atomic<int> nextWorker{0};
// The objects each thread leaves in place; written by that thread only.
std::vector<GRect*> keptObjects[THREADS];
std::vector<GRect*> removedObjects[THREADS];

// Worker w adds its objects at (i, w), to the window when w is even and to
// the compound when odd, then takes out three in four again: removing
// some, deleting some of those, and deleting some still held (a destroyed
// object leaves its compound by itself). Counts are asked meanwhile.
void addAndRemoveOwnObjects() {
    int w = nextWorker++;
    startTogether();
    bool onWindow = w % 2 == 0;
    std::vector<GRect*> mine;
    for (int i = 0; i < OBJECTS_PER_THREAD; i++) {
        GRect* rect = new GRect(i, w, 1, 1);
        if (onWindow) {
            sharedWindow->add(rect);
        } else {
            sharedCompound->add(rect);
            sharedCompound->getElementCount();
        }
        mine.push_back(rect);
    }
    for (int i = 0; i < OBJECTS_PER_THREAD; i++) {
        GRect* rect = mine[i];
        switch (i % 4) {
        case 0:
            onWindow ? sharedWindow->remove(rect) : sharedCompound->remove(rect);
            delete rect;
            break;
        case 1:
            delete rect;
            break;
        case 2:
            onWindow ? sharedWindow->remove(rect) : sharedCompound->remove(rect);
            removedObjects[w].push_back(rect);
            break;
        default:
            keptObjects[w].push_back(rect);
        }
    }
}

TEST(SharedCompounds, ThreadsAddingAndRemovingLeaveExactlyTheObjectsKept) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"await 2", "send result:ok"}).run([] {
        GWindow window(200, 100);
        GCompound compound;
        sharedWindow = &window;
        sharedCompound = &compound;
        runOnThreads(addAndRemoveOwnObjects);
        std::set<GObject*> inCompound;
        for (int i = 0; i < compound.getElementCount(); i++) inCompound.insert(compound.getElement(i));
        int misplaced = 0;
        for (int w = 0; w < THREADS; w++) {
            for (GRect* rect : keptObjects[w]) {
                bool found = w % 2 == 0 ? window.getGObjectAt(rect->getX() + 0.5, w + 0.5) == rect
                                        : inCompound.count(rect) == 1;
                if (!found) misplaced++;
            }
            for (GRect* rect : removedObjects[w]) {
                if (rect->getParent() != nullptr || inCompound.count(rect) == 1
                    || window.getGObjectAt(rect->getX() + 0.5, w + 0.5) != nullptr) {
                    misplaced++;
                }
            }
        }
        scripted::report("compound holds " + std::to_string(compound.getElementCount()));
        scripted::report("misplaced " + std::to_string(misplaced));
        for (int w = 0; w < THREADS; w++) {
            for (GRect* rect : keptObjects[w]) delete rect;
            for (GRect* rect : removedObjects[w]) delete rect;
        }
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    int keptInCompound = (THREADS / 2) * (OBJECTS_PER_THREAD / 4);
    EXPECT_EQ("compound holds " + std::to_string(keptInCompound) + "\nmisplaced 0\n", out.stdoutText);
}

// ---- Waiting for events ----

std::atomic<bool> mainWaits{false};
std::atomic<bool> mainDone{false};

// A thread that runs, and so might draw, until main's wait is over.
void stayUntilMainIsDone() {
    while (!mainDone) napMs(1);
}

// Tries both ways of taking events while main waits for one.
void tryToTakeEventsToo() {
    while (!mainWaits) napMs(1);
    napMs(200);     // main is inside its wait by now
    scripted::report("second wait: " + errorOf([] { waitForEvent(CLICK_CLASS); }, "no error"));
    scripted::report("poll: " + errorOf([] { getNextEvent(CLICK_CLASS); }, "no error"));
    stayUntilMainIsDone();
}

TEST(EventWaits, ASecondThreadTakingEventsMeanwhileGetsAClearError) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script(joined(answerEach(100, "GEvent.", ACK),
                       {"awaitline GEvent.", "send event:mouseClicked(\"0x0\", 1, 0, 5, 6)", "send " + ACK}))
        .run([] {
            Thread other = fork(tryToTakeEventsToo);
            mainWaits = true;
            GMouseEvent click(waitForEvent(CLICK_CLASS));
            mainDone = true;
            join(other);
            scripted::report("main: " + click.toString());
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    const std::string busy = ": another thread is already waiting for an event"
                             " (only one thread at a time can take events)";
    EXPECT_EQ("second wait: waitForEvent" + busy + "\npoll: getNextEvent" + busy
              + "\nmain: GMouseEvent:MOUSE_CLICKED(5, 6)\n",
              out.stdoutText);
}

void waitForAClickAfterMainHasParked() {
    napMs(200);     // main is parked in its join by now
    GMouseEvent click(waitForEvent(CLICK_CLASS));
    scripted::report(click.toString());
}

// A wait takes the link in short turns while another thread can still
// draw, and in one piece when none can (every other thread has ended or
// waits in a join).
TEST(EventWaits, AWaitLeavesTheLinkToThreadsThatCanStillDraw) {
    const std::vector<std::string> clickThenAck = {"send event:mouseClicked(\"0x0\", 1, 0, 5, 6)", "send " + ACK};
    scripted::Scenario whileOthersRun;
    scripted::Outcome turns = whileOthersRun
        .script(joined({"awaitline GEvent.", "send " + ACK, "awaitline GEvent."}, clickThenAck))
        .run([] {
            mainDone = false;
            Thread other = fork(stayUntilMainIsDone);
            waitForEvent(CLICK_CLASS);
            mainDone = true;
            join(other);
            return 0;
        });
    EXPECT_EQ(0, turns.status) << turns.stderrText;
    EXPECT_THAT(turns.received, ElementsAre("GEvent.getNextEvent(512)", "GEvent.getNextEvent(512)"));

    scripted::Scenario whileMainJoins;
    scripted::Outcome whole = whileMainJoins.script(joined({"awaitline GEvent."}, clickThenAck)).run([] {
        Thread waiter = fork(waitForAClickAfterMainHasParked);
        join(waiter);
        return 0;
    });
    EXPECT_EQ(0, whole.status) << whole.stderrText;
    EXPECT_EQ("GMouseEvent:MOUSE_CLICKED(5, 6)\n", whole.stdoutText);
    EXPECT_THAT(whole.received, ElementsAre("GEvent.waitForEvent(512)"));
}

// The back end pauses by waiting itself; with another thread still able
// to draw, a thread pauses by itself instead.
TEST(Pauses, APauseKeepsToItsThreadWhileAnotherCanDraw) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"awaitline GTimer.pause(", "send result:ok"}).run([] {
        mainDone = false;
        Thread other = fork(stayUntilMainIsDone);
        auto start = std::chrono::steady_clock::now();
        pause(50);
        bool waited = std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(50);
        mainDone = true;
        join(other);
        pause(30);
        scripted::report(waited ? "paused" : "did not pause");
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("paused\n", out.stdoutText);
    EXPECT_THAT(out.received, ElementsAre("GTimer.pause(30)"));
}

// ---- The console ----

const int LINES_PER_THREAD = 200;
std::atomic<int> nextPrinter{0};

// Whole lines, each in one insertion, as a program that shares cout writes
// them; a flush now and then sends them out while the others still print.
void printOwnLines() {
    int t = nextPrinter++;
    startTogether();
    for (int i = 0; i < LINES_PER_THREAD; i++) {
        std::cout << "thread " + std::to_string(t) + " line " + std::to_string(i) + "\n";
        if (i % 50 == 0) std::cout.flush();
    }
}

// The same lines, every other one written with printf, whose text goes
// into the buffer that cout's shares.
void printOwnLinesWithPrintfToo() {
    int t = nextPrinter++;
    startTogether();
    for (int i = 0; i < LINES_PER_THREAD; i++) {
        if (i % 2 == 0) {
            std::printf("thread %d line %d\n", t, i);
        } else {
            std::cout << "thread " + std::to_string(t) + " line " + std::to_string(i) + "\n";
        }
        if (i % 50 == 0) std::cout.flush();
    }
}

TEST(PrintingThreads, EveryLineReachesTheConsoleWhole) {
    struct Case {
        const char* what;
        void (*printer)();
    };
    const Case cases[] = {{"cout", printOwnLines}, {"cout and printf", printOwnLinesWithPrintfToo}};
    std::multiset<std::string> expected;
    for (int t = 0; t < THREADS; t++) {
        for (int i = 0; i < LINES_PER_THREAD; i++) {
            expected.insert("thread " + std::to_string(t) + " line " + std::to_string(i));
        }
    }
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.run([&c] {
            runOnThreads(c.printer);
            return 0;
        });
        ASSERT_EQ(0, out.status) << c.what << ": " << out.stderrText;
        std::vector<std::string> lines = splitLines(consoleOf(out.received).output);
        std::multiset<std::string> got(lines.begin(), lines.end());
        EXPECT_TRUE(got == expected) << c.what << ": " << lines.size() << " lines, the first: "
                                     << (lines.empty() ? "" : lines[0]);
    }
}

void readAsWellWhileMainReads() {
    while (!mainWaits) napMs(1);
    napMs(150);     // main waits for its typed line by now
    scripted::report("getLine: " + errorOf([] { getLine(""); }, "no error"));
    scripted::report("getInteger: " + errorOf([] { getInteger(""); }, "no error"));
}

TEST(ReadingThreads, ASecondReaderOfTheConsoleGetsAClearError) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"awaitline QVRConsole.getLine(", "sleep 500", "send result:typed"})
        .run([] {
            mainWaits = false;
            Thread other = fork(readAsWellWhileMainReads);
            mainWaits = true;
            std::string line = getLine("");
            join(other);
            scripted::report("main read: " + line);
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("getLine: getLine: another thread is already reading from the console\n"
              "getInteger: getInteger: another thread is already reading from the console\n"
              "main read: typed\n",
              out.stdoutText);
    EXPECT_THAT(out.received, ElementsAre("QVRConsole.getLine()"));
}

// ---- The program's end ----

void readALineThatNeverComes() {
    getLine("");
}

// The other thread holds the link while it waits for its line; the end
// of Main does not wait for it (a program that hangs is killed by the
// scenario, which shows in its status), and what main left in cout
// arrives.
TEST(EndWithThreads, MainEndsWhileAnotherThreadWaitsForATypedLine) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"awaitline QVRConsole.getLine("}).run([] {
        std::cout << "bye\n";
        Thread reader = fork(readALineThatNeverComes);
        napMs(300);
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("bye\n", consoleOf(out.received).output);
}

void scanANumberThatNeverComes() {
    int number = 0;
    std::scanf("%d", &number);
}

void failAfterAWhile() {
    napMs(300);     // the reader waits for its typed line by now
    error("a thread failed");
}

// An error escaping a thread ends the program, in its words and with
// status 1, while another thread waits inside scanf for a typed line: the
// end does not wait for C's stdin, which that thread holds.
TEST(EndWithThreads, AnErrorInAThreadEndsTheProgramWhileAnotherWaitsInScanf) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"awaitline QVRConsole.getLine("}).run([] {
        Thread reader = fork(scanANumberThatNeverComes);
        Thread failing = fork(failAfterAWhile);
        join(failing);
        return 0;
    });
    EXPECT_EQ(1, out.status) << out.stderrText;
    EXPECT_EQ("Error: a thread failed\n", consoleOf(out.received).errors);
}

// ---- Colours ----

std::atomic<int> wrongColors{0};

void convertEveryColorName() {
    startTogether();
    const std::pair<const char*, int> names[] = {
        {"red", int(0xFFFF0000)}, {"Dark Gray", int(0xFF595959)}, {"pink", int(0xFFFFAFAF)},
        {"blue", int(0xFF0000FF)}, {"ORANGE", int(0xFFFFC800)}, {"white", int(0xFFFFFFFF)},
    };
    for (int round = 0; round < 200; round++) {
        for (const auto& name : names) {
            if (convertColorToRGB(name.first) != name.second) wrongColors++;
        }
    }
}

// The colour table is made on the first lookup: threads that make theirs
// at once all find it whole.
TEST(ColorsFromThreads, FirstLookupsFromSeveralThreadsAtOnceAllSucceed) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.run([] {
        runOnThreads(convertEveryColorName);
        scripted::report("wrong " + std::to_string(wrongColors.load()));
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("wrong 0\n", out.stdoutText);
}

} // namespace
