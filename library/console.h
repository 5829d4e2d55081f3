/*
 * console.h: the console window that shows cin, cout and cerr.
 *
 *     setConsoleFont("Monospaced-20");
 *     setConsoleExitProgramOnClose(true);   // closing the console ends the program
 *     cout << "Hello" << endl;
 *     closeConsoleAndExit();
 *
 * Without a console window (NOCONSOLE) the functions that change the
 * window do nothing, and closeConsoleAndExit flushes cout and ends the
 * program with status 0.
 */
#ifndef _console_h
#define _console_h

#include <string>

void clearConsole();

// A font text such as "Monospaced-20" or "Serif-Bold-14", passed on unchanged.
void setConsoleFont(const std::string& font);

// Screen position of the console window's upper-left corner, in pixels.
void setConsoleLocation(int x, int y);

// Size of the console window in pixels.
void setConsoleSize(double width, double height);

// Whether the back end's report of a closed console window ends the
// program; false at start.
void setConsoleExitProgramOnClose(bool exitOnClose);
bool getConsoleExitProgramOnClose();

// Switches the crash report for uncaught exceptions and fatal signals.
void setConsolePrintExceptions(bool printExceptions);

// Ends the program; never returns. What cout still holds is sent first;
// then the back end is ended, and the program waits until it has shown or
// written all the console text and the pictures, and exits with status 0
// (1 when some of them could not be written, which the back end says on
// standard error). Called while another thread waits for a typed line, it
// ends the back end with a signal instead, as the back end then reads no
// command: text printed after that read began may not be shown.
[[noreturn]] void closeConsoleAndExit();

#endif // _console_h
