/*
 * console_text.cpp: the console's text read back from the print commands.
 */
#include "support/console_text.h"

#include <sstream>

#include "strlib.h"      // readQuotedString

// Replays the received lines in order, skipping those that are neither print nor println.
// lastWasError carries the stream from a print to the printlns after it; a println before any
// print goes to output.
ConsoleText consoleOf(const std::vector<std::string>& received) {
    const std::string print = "QVRConsole.print(";
    ConsoleText console;
    bool lastWasError = false;
    for (const std::string& line : received) {
        if (line == "QVRConsole.println()") {
            (lastWasError ? console.errors : console.output) += "\n";
        } else if (line.rfind(print, 0) == 0) {
            std::istringstream in(line.substr(print.size()));
            std::string text;
            readQuotedString(in, text);
            std::string flag;
            std::getline(in, flag);
            // Only a remainder of exactly ",true)" after the quoted text selects errors; any other
            // ending means output.
            lastWasError = flag == ",true)";
            (lastWasError ? console.errors : console.output) += text;
        }
    }
    return console;
}
