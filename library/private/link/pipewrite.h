/*
 * pipewrite.h: the library's writes to descriptors whose reader may be gone
 * (the back end's command pipe; the program's standard output and error,
 * which may be pipes). Such a write fails with EPIPE and never ends the
 * program by SIGPIPE, while the signal does to the program's own writes
 * what the program's action says, and the programs it runs get that action
 * (a pipeline such as "yes | head -1" relies on the default, which an
 * ignored SIGPIPE would have taken from them). Async-signal-safe and allocating
 * nothing: the ends on a signal write through them too. Not for student
 * code.
 */
#ifndef _pipewrite_h
#define _pipewrite_h

#include <cstddef>
#include <sys/types.h>
#include <sys/uio.h>

// Called once, at the link's opening: where the program left SIGPIPE at its
// default, the library's own handler takes it from then on (see above).
void takeSigpipeForLibraryWrites();

// The calling thread holds SIGPIPE back for good: for a thread that ends
// the program through code not the library's, whose writes may find no reader.
void holdSigpipeBackFromHereOn();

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
