/*
 * link_client.cpp: the program side of the link benchmark. Sends either
 * answered queries or unanswered command lines to whatever "java" is first
 * on the search path and writes the time they took on standard error.
 *
 * Environment: TVK_LINK_BENCH_MODE ("queries" or "commands") and
 * TVK_LINK_BENCH_COUNT (how many).
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "private/link/commandline.h"

namespace {

int objectStandIn = 0;     // its address is the id of the commands

} // namespace

int Main() {
    const char* modeText = std::getenv("TVK_LINK_BENCH_MODE");
    const char* countText = std::getenv("TVK_LINK_BENCH_COUNT");
    std::string mode = modeText != nullptr ? modeText : "commands";
    int count = countText != nullptr ? std::atoi(countText) : 1000;

    double sum = 0;
    auto start = std::chrono::steady_clock::now();
    if (mode == "queries") {
        for (int i = 0; i < count; i++) {
            LinkGuard hold;     // each command is a library call of its own
            sum += CommandLine("GWindow.getCanvasWidth(").id(&objectStandIn).sendForReal(hold);
        }
    } else {
        for (int i = 0; i < count; i++) {
            LinkGuard hold;     // each command is a library call of its own
            CommandLine("GObject.setLocation(").id(&objectStandIn).number(i).number(0.5 * i).send(hold);
        }
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    // cerr goes to the console window: the figures go straight to descriptor 2.
    char line[200];
    int n = std::snprintf(line, sizeof line, "%-9s %7d  %8.3f s  %8.2f us each  (check %g)\n", mode.c_str(),
                          count, elapsed.count(), 1e6 * elapsed.count() / count, sum);
    ssize_t ignored = ::write(2, line, size_t(n));
    (void) ignored;
    return 0;
}
