/*
 * platformlink.h: the program's side of the line protocol, shared by every
 * source that sends back-end commands. Not for student code.
 *
 * A command is built and sent in one expression; its reply kind decides
 * which send call ends it:
 *
 *     CommandLine("GObject.setVisible(").id(gobj).boolean(true).send();
 *     double w = CommandLine("GWindow.getCanvasWidth(").id(data).sendForReal();
 *
 * Between two arguments stands ", " unless the command is built with ","
 * as its separator. Every send writes exactly one line and, for a query,
 * waits for its result line, queueing the events that arrive first.
 */
#ifndef _platformlink_h
#define _platformlink_h

#include <sstream>
#include <string>

#include "gtypes.h"

// The id text of an address: "0x" and lower-case hex digits, "0x0" for null.
std::string idText(const void* address);

// Writes one command line (the newline is added here). Raises an
// ErrorException when the link is not open.
void putPipe(const std::string& line);

// Waits for the reply to the last command and returns its result text;
// events that arrive first are queued, error lines are raised.
// skipAck is false only for the event requests.
std::string getResult(bool skipAck = true);

// Waits for a result and raises it as an error unless it is "ok".
void getStatus();

class CommandLine {
public:
    explicit CommandLine(const std::string& command, const std::string& separator = ", ");

    CommandLine& id(const void* address);       // "0x1a2b" between double quotes
    CommandLine& number(double value);          // default stream format: 1, 0.5, 1e+07
    CommandLine& integer(int value);
    CommandLine& integer(double value);         // truncated; clamped to int; NaN gives 0
    CommandLine& boolean(bool value);           // true / false
    CommandLine& quoted(const std::string& text);   // escaped as writeQuotedString does
    CommandLine& raw(const std::string& text);      // unescaped between double quotes

    // The line as it stands, with ")" added.
    std::string text() const;

    void send();                    // no reply
    void sendForStatus();           // "ok" or an error
    double sendForReal();
    int sendForInteger();
    std::string sendForText();
    bool sendForTrueTest();         // true exactly when the result is "true"
    GDimension sendForDimension();
    GRectangle sendForRectangle();

private:
    void beginArgument();
    void write();                   // checks raw texts, then putPipe

    std::string command;            // names the operation in error messages
    std::string separator;
    std::ostringstream line;
    bool firstArgument = true;
    bool rawQuoteBeforeLast = false;    // a raw text holding '"' was followed by another argument
    bool lastArgumentIsRawWithQuote = false;
    bool rawHasLineBreak = false;
};

#endif // _platformlink_h
