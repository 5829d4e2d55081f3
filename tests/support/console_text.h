/*
 * console_text.h: the console window's text as the back end received it,
 * for protocol tests on the scripted back end.
 *
 *     ConsoleText console = consoleOf(out.received);
 *     EXPECT_EQ("hello\n", console.output);
 *
 * Each print command adds its quoted text (escapes read back) to the output
 * or, when marked as error output, to the errors; a println adds a line end
 * to the stream the last text went to.
 */
#ifndef _console_text_h
#define _console_text_h

#include <sstream>
#include <string>
#include <vector>

#include "strlib.h"      // readQuotedString

struct ConsoleText {
    std::string output;
    std::string errors;
};

inline ConsoleText consoleOf(const std::vector<std::string>& received) {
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
            lastWasError = flag == ",true)";
            (lastWasError ? console.errors : console.output) += text;
        }
    }
    return console;
}

#endif // _console_text_h
