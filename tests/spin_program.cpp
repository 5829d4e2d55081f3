/*
 * A program for the tests of a program's end while it calls the library no
 * more: with the argument "window" it first opens a graphics window titled
 * "tvk spin", with "exit-on-close" it asks for the end when its console
 * window closes; then it counts for ever in a loop that never calls the
 * library, so it reads no line from its back end, and only the notices told
 * outside the line protocol can stop it. It prints nothing, so on a desktop
 * no console text keeps its back end after it has ended.
 *
 * A global object stands for the program's own: should the end destroy it
 * while the loop still runs, the loop says so on standard error and the
 * program ends with status 3. Its destructor lingers for the loop to see.
 */
#include <atomic>
#include <string>

#include <unistd.h>

#include "console.h"
#include "gwindow.h"
#include "startup.h"

namespace {

const int DESTROYED_WHILE_RUNNING = 3;

struct Witness {
    std::atomic<bool> destroyed{false};
    ~Witness() {
        destroyed = true;
        usleep(500000);
    }
} witness;

bool hasArgument(const std::string& word) {
    for (int i = 1; i < getArgumentCount(); ++i) {
        if (getArguments()[i] == word) return true;
    }
    return false;
}

}  // namespace

int Main() {
    if (hasArgument("exit-on-close")) setConsoleExitProgramOnClose(true);
    if (hasArgument("window")) {
        GWindow window(200, 100);
        window.setWindowTitle("tvk spin");
    }
    while (!witness.destroyed) {
    }
    const char said[] = "a global object was destroyed while Main still ran\n";
    if (::write(STDERR_FILENO, said, sizeof said - 1) < 0) _exit(DESTROYED_WHILE_RUNNING);
    _exit(DESTROYED_WHILE_RUNNING);
}
