package tvk.system;

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;

/**
 * Tells the program, outside the line protocol, that all of its output is
 * delivered: one byte on the descriptor the launcher names, then the
 * descriptor closed. The byte is the status of the delivery: 0 when every
 * piece of console text and every picture went where it should,
 * Backend.OUTPUT_LOST when some could not. The program's end waits for this
 * byte, or for the back end's end, and for nothing else.
 */
public final class Delivery {
    private final int fd;
    private boolean said;

    public Delivery(int fd) {
        this.fd = fd;
    }

    /** Says it once; a back end started without the descriptor says it by ending. */
    public synchronized void say(int status) {
        if (said || fd < 0) {
            return;
        }
        said = true;
        FileDescriptor d = Descriptors.wrap(fd);
        if (d == null) {
            return;
        }
        try (FileOutputStream out = new FileOutputStream(d)) {
            out.write(status);
        } catch (IOException e) {
            Log.write("could not say the output is delivered: " + e.getMessage());
        }
    }
}
