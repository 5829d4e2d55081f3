/*
 * console.h: the console window that shows cin, cout and cerr.
 *
 *     setConsoleFont("Monospaced-20");
 *     setConsoleExitProgramOnClose(true);   // closing the console ends the program
 *     cout << "Hello" << endl;
 *     closeConsoleAndExit();
 *
 * Without a console window (NOCONSOLE) the functions that change the
 * window do nothing, and closeConsoleAndExit ends the program with status 0.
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

// Ends the back end and the program with status 0; never returns. Text
// still pending in cout is not flushed first.
[[noreturn]] void closeConsoleAndExit();

#endif // _console_h
