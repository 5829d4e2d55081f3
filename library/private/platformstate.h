/*
 * platformstate.h: the platform unit's shared state that names the
 * program's objects: the event queue, the three id tables and the console
 * stream buffer, and the receiver of event lines. Not for student code. The
 * plain part of the state is in private/link/linkstate.h, included here.
 *
 * Each id-table entry is made before the command line that introduces its
 * id is written, so an event the back end sends before any reply already
 * finds it. Windows leave their table when closed (their shared data is
 * never freed); a timer leaves it with its last handle; an event source
 * (interactors, buffered images) leaves it when the GObject destructor
 * runs, so a late event never hands out a pointer to freed memory.
 */
#ifndef _platformstate_h
#define _platformstate_h

#include <string>

#include "queue.h"
#include "private/link/idtable.h"
#include "private/link/linkstate.h"

class ConsoleStreambuf;
class GEvent;
class GObject;
class GTimerData;
struct GWindowData;

// Every event read from the back end, oldest first.
Queue<GEvent>& eventQueue();

// The receiver of the text after "event:" of an event line
// (platform_commands.cpp), which start-up gives to the transport when it
// opens the link: the event layer reads the line (private/eventlines.h) and
// its event is queued.
// "windowClosed" closes the window on the program's side as the line is
// read, "lastWindowClosed" ends the program, and "consoleWindowClosed" ends
// it when the console is set to, and when the console was its last window
// (it never made a graphics window) and no console read waits.
void receiveEventLine(const std::string& text);

// The receiver of a notice that the back end told without a line, while
// the program read none (private/link/backendnotices.h), on a thread of
// its own: it ends the program as the notice's event line would.
void receiveNotice(const std::string& text);

// The id tables: windows by their data, timers by their shared record,
// event sources by the object itself.
IdTable<GWindowData>& windowTable();
IdTable<GTimerData>& timerTable();
IdTable<GObject>& sourceTable();

// For destructors and for events read late, which may run after process
// exit has destroyed the tables: nothing is live then.
inline bool isLiveSource(const GObject* gobj) {
    return isSharedStateAlive() && sourceTable().isLive(gobj);
}

inline void retireSource(const GObject* gobj) {
    if (isSharedStateAlive()) sourceTable().retire(gobj);
}

inline bool isLiveTimer(const GTimerData* data) {
    return isSharedStateAlive() && timerTable().isLive(data);
}

// The one console stream buffer, or null (before start-up, no-console mode).
void setConsoleBuffer(ConsoleStreambuf* buffer);

#endif // _platformstate_h
