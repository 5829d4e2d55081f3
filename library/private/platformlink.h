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
 * A command without arguments is still built the same way:
 * CommandLine("GWindow.getScreenWidth(").sendForReal() writes
 * "GWindow.getScreenWidth()".
 *
 * Stale ids: the GObject destructor calls retireSource(this), so an object
 * that entered the source table (interactors and buffered images) leaves it
 * when destroyed and a late action event never hands out a pointer to
 * freed memory. The
 * last GTimer handle retires its timer through Platform::deleteTimer before
 * freeing the shared data; windows leave their table when closed, and their
 * shared data is never freed.
 */
#ifndef _platformlink_h
#define _platformlink_h

#include <sstream>
#include <string>

#include "gtypes.h"
#include "vector.h"

class GObject;

// The id text of an address: "0x" and lower-case hex digits, "0x0" for null.
std::string idText(const void* address);

// True once the back end has been launched (never in the no-console mode).
bool isLinkOpen();

// Writes one command line (the newline is added here) with two write
// calls. Raises an ErrorException when the link is not open. A failed
// write means the back end is gone: the program ends with one line on the
// real standard error (silently with status 0 after it asked the back end
// to end).
void putPipe(const std::string& line);

// Waits for the reply to the last command and returns its result text;
// events that arrive first are queued, error lines are raised.
// skipAck is false only for the event requests.
std::string getResult(bool skipAck = true);

// Waits for a result and raises it as an error unless it is "ok".
void getStatus();

// Reply parsers for "GDimension(w, h)" and "GRectangle(x, y, w, h)"; a text
// of another shape raises the token scanner's error.
GDimension scanDimension(const std::string& text);
GRectangle scanRectangle(const std::string& text);

// Removes the source-table entry under gobj's id if it still names gobj
// (a later object at the same address keeps its own entry). Never throws.
void retireSource(const GObject* gobj);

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
    CommandLine& emptyId();                     // "" (a null parent window of a dialog)
    // {"a", "b"}: each item escaped as quoted() does, joined by ", "
    // whatever the command's separator, between braces ({} when empty).
    CommandLine& quotedList(const Vector<std::string>& items);

    // The line as it stands, with ")" added.
    std::string text() const;

    // Every send raises an ErrorException naming the command, and sends
    // nothing, when a raw text holds a line feed, or holds a double quote
    // and is not the last argument.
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
