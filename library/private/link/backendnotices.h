/*
 * backendnotices.h: the notices that end the program, heard while it reads
 * no line. Not for student code.
 *
 * The back end sends a notice that ends the program (the last window
 * closed, the console window closed) as an event line ahead of the reply
 * the program waits for. A program that waits for nothing, a loop that
 * never calls the library, reads no line; so while the program reads none,
 * the back end also tells it of each such notice outside the line
 * protocol: one byte on a descriptor of its own (7, named to it by
 * TVK_NOTICE_FD), 'L' for the last window closed, 'C' for the console
 * window closed. It never writes a line the program did not wait for.
 *
 * A thread of the link's own, started when the link opens, waits for these
 * bytes and hands each notice, as the text of its event line, to the
 * receiver that start-up names, which ends the program as that line would.
 * A notice may reach the program both ways (it began to wait just as the
 * notice came): the end it causes runs once (finishBackend). The thread
 * takes none of the signals meant for the program, keeps nothing alive and
 * hands on nothing once the program's end has begun. The system's fork
 * stops it while it waits and starts it again in the parent: a child of
 * fork has neither the thread nor the descriptor, and a program that runs
 * another (exec) does not pass it on.
 */
#ifndef _backendnotices_h
#define _backendnotices_h

#include <string>

// What receives the notice, as the text of its event line ("lastWindowClosed").
using NoticeHandler = void (*)(const std::string& line);

// Starts the thread that waits on fd, the read end of the notice pipe,
// which this process keeps until it ends.
void watchNotices(int fd, NoticeHandler onNotice);

#endif // _backendnotices_h
