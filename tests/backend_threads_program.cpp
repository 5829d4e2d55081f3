/*
 * A graphics program with threads for the back end's end-to-end tests
 * (backend_threads_test.cpp). Its first argument says what it does:
 *
 *   draw N    N threads (1, 2, 4 or 8) fill the 8 bands of a 400 by 160
 *             window with small squares, a colour per band; the bands are
 *             shared out between the threads and no pixel is painted by
 *             two bands, so every N gives one picture
 *   events    main waits for a timer tick while another thread tries to
 *             take events too, and then starts the timer that main waits for
 */
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "error.h"
#include "gevents.h"
#include "gtimer.h"
#include "gwindow.h"
#include "startup.h"
#include "thread.h"

namespace {

// ---- draw N ----

const int BANDS = 8;
const int SQUARE = 2;
const int SQUARES_PER_ROW = 200;
// A filled square is painted with its outline, one pixel past its size:
// the last row of a band reaches its 19th pixel row, the 20th stays white.
const int ROWS_PER_BAND = 9;
const int BAND_HEIGHT = 20;
const char* const BAND_COLORS[BANDS] = {"red", "green", "blue", "black", "cyan", "magenta", "orange", "gray"};

GWindow* window = nullptr;
int drawingThreads = 1;
std::atomic<int> nextDrawer{0};

// Thread t fills bands t, t + N, t + 2N, ...: squares 2 by 2, row by row.
void fillOwnBands() {
    int t = nextDrawer++;
    for (int band = t; band < BANDS; band += drawingThreads) {
        for (int row = 0; row < ROWS_PER_BAND; row++) {
            for (int col = 0; col < SQUARES_PER_ROW; col++) {
                GRect square(col * SQUARE, band * BAND_HEIGHT + row * SQUARE, SQUARE, SQUARE);
                square.setFilled(true);
                square.setColor(BAND_COLORS[band]);
                window->draw(square);
            }
        }
    }
}

int drawWithThreads(int n) {
    GWindow w(SQUARES_PER_ROW * SQUARE, BANDS * BAND_HEIGHT);
    window = &w;
    drawingThreads = n;
    std::vector<Thread> threads;
    for (int i = 0; i < n; i++) threads.push_back(fork(fillOwnBands));
    for (Thread& t : threads) join(t);
    return 0;
}

// ---- events ----

GTimer* otherThreadsTimer = nullptr;
std::atomic<bool> mainWaits{false};
std::atomic<bool> mainHasTick{false};

void takeEventsTooThenStartTheTimer() {
    while (!mainWaits) yield();
    pause(300);     // main is inside its wait by now
    try {
        waitForEvent(TIMER_CLASS);
        std::cout << "second wait: no error" << std::endl;
    } catch (const ErrorException& ex) {
        std::cout << "second wait: " << ex.getMessage() << std::endl;
    }
    try {
        getNextEvent(TIMER_CLASS);
        std::cout << "poll: no error" << std::endl;
    } catch (const ErrorException& ex) {
        std::cout << "poll: " << ex.getMessage() << std::endl;
    }
    otherThreadsTimer = new GTimer(50);
    otherThreadsTimer->start();
    while (!mainHasTick) pause(10);
    otherThreadsTimer->stop();
}

int waitForTheOtherThreadsTimer() {
    GWindow w(100, 100);
    Thread other = fork(takeEventsTooThenStartTheTimer);
    mainWaits = true;
    GTimerEvent tick(waitForEvent(TIMER_CLASS));
    bool fromOther = otherThreadsTimer != nullptr && tick.getGTimer() == *otherThreadsTimer;
    mainHasTick = true;
    join(other);
    std::cout << (fromOther ? "tick from the other thread's timer" : "another tick") << std::endl;
    delete otherThreadsTimer;
    return 0;
}

} // namespace

int Main() {
    std::string mode = getArgumentCount() > 1 ? getArguments()[1] : "";
    if (mode == "draw" && getArgumentCount() > 2) return drawWithThreads(std::atoi(getArguments()[2]));
    if (mode == "events") return waitForTheOtherThreadsTimer();
    std::cerr << "usage: backend_threads_program draw N | events" << std::endl;
    return 2;
}
