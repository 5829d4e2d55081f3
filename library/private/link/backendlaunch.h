/*
 * backendlaunch.h: starting the Java back end and opening the link to it.
 * Not for student code.
 *
 * The back end is "java <options> -jar <jar> <program>", java from the search
 * path and the jar beside the program, installed with the library, or else
 * in the current folder. The options choose a quick start (and the class-data
 * archive "tvk.jsa" when one lies beside the jar), with the debugging words
 * added when the trace is on. It reads commands on its standard input,
 * writes its lines on descriptor 6, reaches the program's own standard input
 * and output through descriptors 3 and 4, says on 5 when the program's
 * output is delivered (private/link/backendlink.h) and tells on 7 of the
 * notices that end a program that reads no line
 * (private/link/backendnotices.h); its standard output and error are the
 * program's standard error, so whatever the JVM writes of its own reaches
 * the user and never the replies. When
 * DISPLAY names a display that takes no windows (private/link/displaycheck.h),
 * TVK_DISPLAY_UNUSABLE in its environment says why, and it draws off screen;
 * when it takes them, the window toolkit's own package is opened to the back
 * end, which reads there whether the window manager has destroyed one of its
 * windows.
 */
#ifndef _backendlaunch_h
#define _backendlaunch_h

#include "private/link/backendnotices.h"   // NoticeHandler
#include "private/link/replies.h"          // EventLineHandler

// Launches the back end and opens the link; every event line that arrives
// from then on goes to onEventLine, and every notice told outside the line
// protocol to onNotice, on a thread of its own. A failure (no pipes, no new process, no
// java or no way to run it) ends the program with one line on standard
// error and a non-zero status before anything is written.
void initPipe(EventLineHandler onEventLine, NoticeHandler onNotice);

// True once the launch has started a back end whose console is a window of
// its own on the display rather than the program's terminal: what ends the
// program with an error reaches the terminal alone unless it is shown there
// too.
bool consoleIsWindow();

#endif // _backendlaunch_h
