/*
 * consolestreambuf.h: the stream buffers that carry cin, cout and cerr over
 * the back-end link. Not for student code.
 *
 * Output collects in a buffer of 1024 characters and goes out, when
 * flushed or full, as one print command per line segment, with one println
 * command per newline. The buffer is kept under the link lock and there is
 * no put area, so threads that print at once each add their text whole.
 * Input is fetched one typed line at a time, of any length, by one thread
 * at a time (ConsoleReadTurn).
 */
#ifndef _consolestreambuf_h
#define _consolestreambuf_h

#include <atomic>
#include <cstdio>
#include <streambuf>
#include <string>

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
    int underflow() override;

private:
    // Within the caller's turn on the link, which keeps the buffer too.
    void sendPending(LinkGuard& hold, bool isStderr);

    char inBuffer[BUFFER_SIZE];
    char outBuffer[BUFFER_SIZE];    // output not sent yet: its first outLength characters
    size_t outLength = 0;
    std::string longLine;       // a typed line too long for inBuffer, with its newline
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
// get pieces of the other's line. The library's input functions (getLine,
// getInteger, getReal) hold the turn for their whole read and, in REFUSE
// mode, raise "<function>: another thread is already reading from the
// console" when another thread has it; a plain read of cin waits for it
// (WAIT), since an error there would only set a failure on the stream
// that every thread shares. A thread may take its own turn again.
class ConsoleReadTurn {
public:
    enum Mode { REFUSE, WAIT };

    ConsoleReadTurn(const char* function, Mode mode);
    ~ConsoleReadTurn();

    ConsoleReadTurn(const ConsoleReadTurn&) = delete;
    ConsoleReadTurn& operator=(const ConsoleReadTurn&) = delete;
};

#endif // _consolestreambuf_h
