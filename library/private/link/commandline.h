/*
 * commandline.h: the one writer of command lines to the back end, and the
 * id text that names an object on the wire. Not for student code.
 *
 * A command is built and sent in one expression; its reply kind decides
 * which send call ends it, and every send call takes the guard of the
 * caller's turn on the link (private/link/linklock.h):
 *
 *     LinkGuard hold;
 *     CommandLine("GObject.setVisible(").id(gobj).boolean(true).send(hold);
 *     double w = CommandLine("GWindow.getCanvasWidth(").id(data).sendForReal(hold);
 *
 * Between two arguments stands ", " unless the command is built with ","
 * as its separator. Every send writes exactly one line and, for a query,
 * waits for its result line, queueing the events that arrive first. The
 * caller holds the link lock from before the line to after its reply, so
 * another thread's query never takes that reply; code that holds no guard
 * has none to pass, and does not compile.
 * A command without arguments is still built the same way:
 * CommandLine("GWindow.getScreenWidth(").sendForReal(hold) writes
 * "GWindow.getScreenWidth()".
 *
 * The unit test that holds the library to the catalogue of wire commands
 * (tests/command_catalogue_test.cpp) installs an observer, and every line is
 * described to it as it goes out: its reply kind and its shape, the command
 * text with the forms of its arguments joined by the separator,
 * "GWindow.create(id, number, number, id)". The forms are named as the back
 * end's argument schemas name them.
 */
#ifndef _commandline_h
#define _commandline_h

#include <sstream>
#include <string>

#include "gtypes.h"
#include "vector.h"
#include "private/link/linklock.h"     // the guard every send call takes

// The id text of an address: "0x" and lower-case hex digits, "0x0" for null.
std::string idText(const void* address);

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
    CommandLine& window(const void* windowData);    // a dialog's parent: its id, or "" for none
    // {"a", "b"}: each item escaped as quoted() does, joined by ", "
    // whatever the command's separator, between braces ({} when empty).
    CommandLine& quotedList(const Vector<std::string>& items);    // the form "options"

    // The line as it stands, with ")" added.
    std::string text() const;

    // Every send raises an ErrorException naming the command, and sends
    // nothing, when a raw text holds a line feed, or holds a double quote
    // and is not the last argument, or when the line is longer than the
    // back end takes (MAX_COMMAND_LINE_BYTES, private/link/backendlimits.h).
    // The reply kinds are read as private/link/replies.h describes.
    void send(LinkGuard& hold);                 // no reply
    void sendForStatus(LinkGuard& hold);        // "ok" or an error
    double sendForReal(LinkGuard& hold);
    int sendForInteger(LinkGuard& hold);
    std::string sendForText(LinkGuard& hold);
    bool sendForTrueTest(LinkGuard& hold);      // true exactly when the result is "true"
    GDimension sendForDimension(LinkGuard& hold);
    // The replies whose shape is checked first: unless the result begins
    // with "GDimension(" or "GRectangle(", the call raises operation,
    // ": unexpected result: " and the result.
    GDimension sendForDimension(LinkGuard& hold, const std::string& operation);
    GRectangle sendForRectangle(LinkGuard& hold, const std::string& operation);
    // An event request: the event lines that come first are queued, and
    // the call ends at the acknowledgement that follows them.
    void sendForEvents(LinkGuard& hold);

    // The test's observer of every line that goes out (nullptr for none):
    // the reply kind, as the send call names it ("none", "status", "real",
    // "integer", "text", "true-test", "dimension", "rectangle" or "events"),
    // and the line's shape. Installed before the program sends anything.
    using ShapeObserver = void (*)(const char* reply, const std::string& shape);
    static void observeShapes(ShapeObserver observer);

private:
    void beginArgument(const char* form);
    void write(const char* reply);  // checks raw texts, then writes the line

    std::string command;            // names the operation in error messages
    std::string separator;
    std::ostringstream line;
    std::string forms;              // the argument forms joined by the separator, for the observer
    bool firstArgument = true;
    bool rawQuoteBeforeLast = false;    // a raw text holding '"' was followed by another argument
    bool lastArgumentIsRawWithQuote = false;
    bool rawHasLineBreak = false;
};

#endif // _commandline_h
