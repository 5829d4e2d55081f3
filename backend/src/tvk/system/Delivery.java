package tvk.system;

import java.io.FileOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;

/**
 * Tells the program, outside the line protocol, how its output is getting
 * on, on the descriptor the launcher names. At the end it says that all of
 * its output is delivered: one byte, the status of the delivery (0 when every
 * piece of console text and every picture went where it should,
 * Backend.OUTPUT_LOST when some could not), then the descriptor is closed.
 * The program's end waits for this byte, or for the back end's end, and for
 * nothing else.
 *
 * Before that byte, while the program waits for it, each temporary picture
 * file is named just before it is made: the byte 'T' (never a status), the
 * file's absolute path in the system's bytes, and a NUL; an empty name says
 * that no file named is left any more. A back end killed while it writes a
 * picture leaves that file behind; the program, which knows its exact name,
 * removes it and nothing else. Names are told only once the end has begun:
 * the program reads the descriptor only then, and names told earlier would
 * pile up unread. A picture written before the end is finished before the
 * end begins (pictures are written one at a time, under the model's lock),
 * so only the last name told can be unfinished.
 */
public final class Delivery implements ReplacingFile.Witness {
    /** Begins a temporary file's name on the descriptor; no status is ever this byte. */
    static final int TEMPORARY_NAME = 'T';

    private final int fd;
    private FileOutputStream out;
    private boolean ending;
    private boolean said;

    public Delivery(int fd) {
        this.fd = fd;
    }

    /** The program waits for the delivery from now on: temporary files are named. */
    public synchronized void endBegins() {
        ending = true;
    }

    @Override
    public synchronized void creating(Path temporary) {
        // The system's bytes of the name: the launcher starts the back end in a UTF-8 locale (see FileNames).
        tellName(temporary.toAbsolutePath().toString().getBytes(StandardCharsets.UTF_8));
    }

    @Override
    public synchronized void noneLeft() {
        tellName(new byte[0]);
    }

    private void tellName(byte[] name) {
        if (!ending || said) {
            return;
        }
        byte[] record = new byte[name.length + 2];
        record[0] = TEMPORARY_NAME;
        System.arraycopy(name, 0, record, 1, name.length);
        write(record);
    }

    /** Says it once; a back end started without the descriptor says it by ending. */
    public synchronized void say(int status) {
        if (said) {
            return;
        }
        said = true;
        write(new byte[] {(byte) status});
        if (out != null) {
            try {
                out.close();
            } catch (IOException e) {
                Log.write("could not close the delivery descriptor: " + e.getMessage());
            }
        }
    }

    /**
     * In one write: a back end killed meanwhile leaves a record whole or, at
     * worst, cut short, which the program does not take for a name.
     */
    private void write(byte[] bytes) {
        FileOutputStream stream = stream();
        if (stream == null) {
            return;
        }
        try {
            stream.write(bytes);
        } catch (IOException e) {
            Log.write("could not tell the program how its output is delivered: " + e.getMessage());
        }
    }

    private FileOutputStream stream() {
        if (out == null) {
            out = Descriptors.output(fd);
        }
        return out;
    }
}
