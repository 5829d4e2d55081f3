/*
 * consolestreambuf.h: the stream buffers that carry cin, cout and cerr over
 * the back-end link. Not for student code.
 *
 * Output collects in a 1024-character put area and goes out, when flushed
 * or full, as one print command per line segment, with one println command
 * per newline. Input is fetched one typed line at a time, of any length.
 */
#ifndef _consolestreambuf_h
#define _consolestreambuf_h

#include <cstdio>
#include <streambuf>
#include <string>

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

protected:
    int overflow(int ch) override;
    int sync() override;
    int underflow() override;

private:
    char inBuffer[BUFFER_SIZE];
    char outBuffer[BUFFER_SIZE];
    std::string longLine;       // a typed line too long for inBuffer, with its newline
    bool blocked = false;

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

#endif // _consolestreambuf_h
