package tvk.protocol;

import java.io.IOException;
import java.io.OutputStream;
import tvk.system.Descriptors;
import tvk.system.Log;

/**
 * Tells the program, outside the line protocol, of a notice that ends it
 * while it reads no line (a loop that never calls the library reads none):
 * one byte per notice (EventLine.Notice), on the descriptor the launcher
 * names. A thread of the program's own waits for these bytes. The notice
 * still waits in the event queue too, for the next reply the program reads:
 * the program ends once, however many ways it hears it.
 */
public final class NoticeOutput {
    private final int fd;
    private OutputStream out;

    /**
     * On the inherited descriptor fd, wrapped when the first notice is told;
     * -1 for a back end started without one, which tells nothing.
     */
    public NoticeOutput(int fd) {
        this.fd = fd;
    }

    /** The bytes go to the stream. */
    public NoticeOutput(OutputStream out) {
        this.fd = -1;
        this.out = out;
    }

    /** The program may have ended already: a pipe with no reader is no fault. */
    public synchronized void tell(EventLine.Notice notice) {
        OutputStream stream = stream();
        if (stream == null) {
            return;
        }
        try {
            stream.write(notice.code());
            stream.flush();
        } catch (IOException e) {
            Log.write("could not tell the program " + notice.wireName() + ": " + e.getMessage());
        }
    }

    private OutputStream stream() {
        if (out == null) {
            out = Descriptors.output(fd);
        }
        return out;
    }
}
