/*
 * pipewrite.h: the library's writes to descriptors whose reader may be gone
 * (the back end's command pipe; the program's standard output and error,
 * which may be pipes). Such a write fails with EPIPE and never ends the
 * program by SIGPIPE, while the signal's action stays as the program has
 * it: the programs it runs inherit that action, and a pipeline such as
 * "yes | head -1" relies on its default. Async-signal-safe and allocating
 * nothing: the ends on a signal write through them too. Not for student
 * code.
 */
#ifndef _pipewrite_h
#define _pipewrite_h

#include <cstddef>
#include <sys/types.h>
#include <sys/uio.h>

// One write(2), during which the calling thread holds SIGPIPE back: the
// signal of a failure for want of a reader is taken, never delivered; one
// already pending (the program's own) stays pending. errno is the write's.
ssize_t writeSparingSigpipe(int fd, const void* data, size_t size);

// The same for one writev(2).
ssize_t writevSparingSigpipe(int fd, const iovec* parts, int count);

// All of size bytes, resuming after short writes and interrupts: the number
// written, less than size when a write failed (errno then says why).
size_t writeWhole(int fd, const char* data, size_t size);

#endif // _pipewrite_h
