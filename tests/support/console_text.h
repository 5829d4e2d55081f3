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

#include <string>
#include <vector>

struct ConsoleText {
    std::string output;
    std::string errors;
};

ConsoleText consoleOf(const std::vector<std::string>& received);

#endif // _console_text_h
