/*
 * eventlines.h: what an event line from the back end says, as the event
 * layer reads it (gevents.cpp). Not for student code.
 *
 * The line's effects on the program are not the event layer's: the receiver
 * of event lines (platform_commands.cpp) queues the event, closes the window
 * of a "windowClosed" on the program's side, and ends the program on the
 * notices that end it.
 */
#ifndef _eventlines_h
#define _eventlines_h

#include <string>

#include "gevents.h"

// The notices that are no event of their own: the user closed the last
// window, or the console window.
enum class EventNotice { NONE, LAST_WINDOW_CLOSED, CONSOLE_WINDOW_CLOSED };

struct EventLine {
    GEvent event;           // the empty event for a notice or a name not known
    EventNotice notice;
};

// The text after "event:": a name, then for the names that take them the
// arguments between "(" and ")". Raises an ErrorException for a line of a
// known name whose arguments do not fit it; ids the tables do not hold name
// nothing.
EventLine readEventLine(const std::string& text);

#endif // _eventlines_h
