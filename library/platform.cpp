/*
 * platform.cpp: the Platform object and the state that the back-end link
 * shares: the event queue, the three id tables, the options, the program
 * name, the saved stream buffers and the console buffer.
 *
 * The commands are in platform_commands.cpp (the forms the library's units
 * call) and platform_members.cpp (the public members), the operating-system
 * file services in platform_files.cpp; the transport below them (launch,
 * lines, replies, command lines, the id tables and the lock) is in
 * private/link/.
 */
#include "platform.h"

#include <string>

#include "gevents.h"    // the queue holds events by value
#include "hashmap.h"
#include "queue.h"
#include "private/consolestreambuf.h"
#include "private/link/idtable.h"
#include "private/platformlink.h"
#include "private/platformstate.h"

// ---- Shared state, built in this order before main and destroyed in reverse ----

namespace {
namespace shared {

Queue<GEvent> eventQueue;
IdTable<GTimerData> timerTable;
IdTable<GWindowData> windowTable;
IdTable<GObject> sourceTable;
HashMap<std::string, std::string> optionTable;
std::string programName;

} // namespace shared

// Cleared when the objects above are destroyed at exit, so that clean-up
// running later (the Platform object, static handles of user code) leaves
// them alone.
bool sharedStateAlive = false;
struct SharedStateGuard {
    SharedStateGuard() { sharedStateAlive = true; }
    ~SharedStateGuard() { sharedStateAlive = false; }
} sharedStateGuard;

ConsoleStreambuf* cinout_buf = nullptr;

} // namespace

std::streambuf* savein = nullptr;
std::streambuf* saveout = nullptr;
std::streambuf* saveerr = nullptr;

// ---- The plain state (private/link/linkstate.h) ----

void setProgramName(const std::string& name) {
    shared::programName = name;
}

std::string getProgramName() {
    return shared::programName;
}

void putOption(const std::string& key, const std::string& value) {
    shared::optionTable.put(key, value);
}

std::string getOptionTableValue(const std::string& key) {
    return shared::optionTable.get(key);
}

bool isSharedStateAlive() {
    return sharedStateAlive;
}

// ---- The state that names objects (private/platformstate.h) ----

Queue<GEvent>& eventQueue() {
    return shared::eventQueue;
}

IdTable<GWindowData>& windowTable() {
    return shared::windowTable;
}

IdTable<GTimerData>& timerTable() {
    return shared::timerTable;
}

IdTable<GObject>& sourceTable() {
    return shared::sourceTable;
}

void setConsoleBuffer(ConsoleStreambuf* buffer) {
    cinout_buf = buffer;
}

// ---- The Platform object ----

Platform::Platform() {
}

Platform::~Platform() {
}

PlatformLink* getPlatformLink() {
    static PlatformLink gp;   // function-static: built once, on first use
    return &gp;
}

Platform* getPlatform() {
    return getPlatformLink();
}

bool Platform::isBlockedForConsoleIO() {
    return cinout_buf != nullptr && cinout_buf->isBlocked();
}
