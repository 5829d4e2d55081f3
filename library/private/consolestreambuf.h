/*
 * consolestreambuf.h: the stream buffers that carry cin, cout and cerr over
 * the back-end link. Not for student code.
 *
 * Output collects in a buffer of 1024 characters and goes out, when
 * flushed or full, as one print command per line segment, with one println
 * command per newline. The buffer is kept under the link lock and there is
 * no put area, so threads that print at once each add their text whole.
 *
 * Input is fetched one typed line at a time, of any length, into a C stream
 * of the buffer's own (input()), and cin reads through that stream as
 * it reads through C's stdin in a program of its own: start-up makes it C's
 * stdin, so scanf, getchar and cin take their characters from one stream,
 * each once and in order, a character that one of them puts back included.
 * The stream's lock is the turn of one reader at a time (ConsoleReadTurn).
 *
 * C's stdout and stderr write into the same output buffer (routeCStreams):
 * printf and puts as cout does, fprintf(stderr, ...) as cerr does, so
 * their text keeps its place among cout's and cerr's.
 */
#ifndef _consolestreambuf_h
#define _consolestreambuf_h

#include <atomic>
#include <cstdio>
#include <streambuf>
#include <string>

#include <sys/types.h>  // ssize_t: the C streams' read and write functions

class LinkGuard;

class ConsoleStreambuf : public std::streambuf {
public:
    static const int BUFFER_SIZE = 1024;

    ConsoleStreambuf();

    // Sends the pending output (marked as error output when isStderr), then
    // stores ch unless it is EOF. Returns 1 for a character, 0 for EOF.
    virtual int overflow(int ch, bool isStderr);
    virtual int sync(bool isStderr);

    // True while a typed line is awaited.
    bool isBlocked() const;

    // The C stream that the typed lines arrive in; cin reads through it.
    // Made with the buffer and never closed.
    FILE* input() const;

    // Text written to C's stdout (isStderr false) or stderr: into the
    // output buffer after what is pending there. Output text goes out at
    // its newline, as a terminal shows a line-buffered stream; error text,
    // with what was pending before it as ordinary output, at once, as cerr
    // sends. Once the link carries no more text (the back end is finished,
    // or the link failed), the text goes to the program's real standard
    // output or error instead.
    ssize_t writeFromC(const char* text, size_t size, bool isStderr);

    // For a program that dies of a signal: the pending output goes to the
    // back end as the very lines a flush would send, built without
    // allocating and written straight to the link (async-signal-safe).
    void sendPendingOnSignal();

    // For the same program: one line of error text (at most BUFFER_SIZE
    // characters of it), sent the same way.
    void sendErrorLineOnSignal(const char* text);

protected:
    int overflow(int ch) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;
    // Input has no get area here: each request goes to the input stream,
    // which holds the line.
    int underflow() override;
    int uflow() override;
    int pbackfail(int ch) override;
    std::streamsize xsgetn(char* text, std::streamsize count) override;

private:
    // Within the caller's turn on the link, which keeps the buffer too.
    // Once the link takes no more lines, to the real standard output or error.
    void sendPending(LinkGuard& hold, bool isStderr);

    static void forgetParentsPendingOutput();

    // Adds text after what is pending; a full buffer goes out first, marked
    // as isStderr says.
    void addPending(LinkGuard& hold, const char* text, size_t size, bool isStderr);

    // The input stream's read function: what is left of the current typed
    // line, at most size bytes of it; 0 once console input has ended.
    static ssize_t readTyped(void* console, char* buffer, size_t size);

    // Fetches the next typed line, with its newline, after the pending
    // output has gone out (a prompt shows before the program waits). False
    // when console input has ended.
    bool fetchTypedLine();

    char outBuffer[BUFFER_SIZE];    // output not sent yet: its first outLength characters
    size_t outLength = 0;
    FILE* inputStream;
    std::string typedLine;      // the current typed line with its newline
    size_t typedRead = 0;       // how much of it the input stream has taken
    int lastRead = EOF;         // the character uflow gave last, for pbackfail
    std::atomic<bool> blocked{false};

    friend class ForwardingStreambuf;
};

// Has no areas of its own: every character and request reaches the target,
// with the error-output flag.
class ForwardingStreambuf : public std::streambuf {
public:
    ForwardingStreambuf(ConsoleStreambuf& target, bool isStderr);

protected:
    int overflow(int ch) override;
    int sync() override;
    int underflow() override;

private:
    ConsoleStreambuf& target;
    bool isStderr;
};

// One thread at a time reads typed lines: two readers at once would each
// get pieces of the other's line. The turn is the lock of the stream that
// cin reads through (the console's input stream, or C's stdin without a
// console): every read of cin, scanf or getchar holds it for its own
// length, and waits for it. The library's input functions (getLine,
// getInteger, getReal) hold it for their whole read, prompt and retries
// included, and raise "<function>: another thread is already reading from
// the console" when another thread has it. A thread may take its own turn
// again.
class ConsoleReadTurn {
public:
    explicit ConsoleReadTurn(const char* function);
    ~ConsoleReadTurn();

    ConsoleReadTurn(const ConsoleReadTurn&) = delete;
    ConsoleReadTurn& operator=(const ConsoleReadTurn&) = delete;

private:
    FILE* stream;
};

// ---- C's standard streams (start-up, console mode) ----

// stdin becomes the console's input stream, stdout and stderr streams that
// write into the console's output buffer (writeFromC). Neither of these
// holds text of its own, so fflush has nothing to add and nothing of C's
// is left behind at an exit, an abort or a fatal signal: what C wrote is
// in the output buffer, which the signal hooks send without going through
// C's streams (a write through them takes the link lock and allocates).
void routeCStreams(ConsoleStreambuf& console);

// The real streams back, once the back end is finished.
void restoreCStreams();

// Gives C's stderr back its real stream, for words that go to the
// program's real standard error rather than the console (the runtime's
// message before it aborts).
void useRealStandardError();

#endif // _consolestreambuf_h
