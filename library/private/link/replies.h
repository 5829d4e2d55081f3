/*
 * replies.h: reading the back end's answer to a command, and the readers of
 * the structured replies. Not for student code; commands reach these
 * through CommandLine's send calls.
 *
 * While a reply is awaited the back end may send any number of event lines
 * first: each is handed, as it arrives, to the handler that start-up gave
 * (the platform layer's receiver, which has the event layer read the line,
 * does what the line does to the program and queues the event); an error
 * line is raised as "Java backend: " and its text, and any other line that
 * is not a result is ignored.
 */
#ifndef _replies_h
#define _replies_h

#include <string>

#include "gtypes.h"

class TokenScanner;

// Waits for the reply to the last command and returns its result text.
// skipAck is false only for the event requests, whose wait also ends at
// the acknowledgement line (returned as "___qvr___ack___").
std::string getResult(bool skipAck = true);

// Waits for a result and raises it as an error unless it is "ok".
void getStatus();

// "GDimension(w, h)" and "GRectangle(x, y, w, h)"; a text of another shape
// raises the token scanner's error.
GDimension scanDimension(const std::string& text);
GRectangle scanRectangle(const std::string& text);

// The same for the two replies whose shape is checked first: a text that
// does not begin with "GDimension(" (or "GRectangle("), byte for byte, raises
// operation, ": unexpected result: " and the text.
GDimension scanCheckedDimension(const std::string& text, const std::string& operation);
GRectangle scanCheckedRectangle(const std::string& text, const std::string& operation);

// Reads the argument list of a reply or event line, "(" a, b, ... ")",
// one argument at a time in order: "(" is checked before the first, ","
// before each further one, ")" by end(). A wrong token raises the token
// scanner's error, a number it cannot read the conversion's.
class ArgumentReader {
public:
    explicit ArgumentReader(TokenScanner& scanner);

    double real();
    int integer();
    std::string text();     // a quoted string's value: ids, action commands
    void end();

private:
    void beginArgument();

    TokenScanner& scanner;
    bool first = true;
};

// What receives the text after "event:" of every event line. The transport
// knows nothing of events: the platform layer names the receiver when it
// opens the link (initPipe), before any line can arrive.
using EventLineHandler = void (*)(const std::string& text);
void setEventLineHandler(EventLineHandler handler);

#endif // _replies_h
