package tvk.desktop;

import java.awt.BorderLayout;
import java.awt.Font;
import java.awt.GraphicsEnvironment;
import java.awt.Rectangle;
import java.awt.event.ActionEvent;
import java.awt.event.ActionListener;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.lang.reflect.InvocationTargetException;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import javax.swing.JFrame;
import javax.swing.JScrollPane;
import javax.swing.JTextField;
import javax.swing.ScrollPaneConstants;
import javax.swing.Timer;
import javax.swing.WindowConstants;
import tvk.model.EventQueue;
import tvk.model.GWindow;
import tvk.paint.Fonts;
import tvk.protocol.CommandInput;
import tvk.protocol.EventLine;
import tvk.protocol.WireText;
import tvk.system.Log;
import tvk.system.Settings;
import tvk.view.Console;

/**
 * The console on a desktop: a window of its own that shows the program's text
 * (error text in red) above an input line; ENTER there hands the line to the
 * program. Closing the window is the console-closed event.
 *
 * Text is gathered as it comes and shown in one go when the back end is idle
 * or before a console read, so a program that prints a lot does not wait on
 * the screen line by line.
 *
 * At the program's end the window closes with it, unless it holds text the
 * user has not had the chance to read: text shown after the user's last
 * typed line, or any text when the user typed none. A program that ended
 * while it waited for a typed line had shown its prompt and all before it.
 * Such a window stays, titled as ended and taking no more typing, until
 * the user closes it.
 *
 * The program's text is its bytes read as UTF-8, and a typed line goes back
 * as its UTF-8 bytes (WireText). Console text comes in pieces of at most
 * 1024 bytes, and error text a byte at a time, so a character may be split
 * between two print commands: each stream's decoder keeps the start of one
 * until the next piece; a line's end, a console read or the program's end
 * shows what it kept as broken.
 */
public final class ConsoleWindow implements Console {
    static final String DEFAULT_FONT = "Monospaced-14";
    /** The window's first size, frame included. */
    private static final int WIDTH = 640;
    private static final int HEIGHT = 400;
    /** Follows the program's name in the title of a window left open after the program ended. */
    public static final String ENDED_TITLE = " - console (program ended)";
    /** The transcript keeps this many characters at most; the oldest go first. */
    static final int MAX_TRANSCRIPT = 1 << 20;
    /** Pending text beyond this many characters is shown without waiting for the back end to be idle. */
    private static final int SHOW_AT = 1 << 16;
    private static final String END = new String("<console closed>");
    /** How often the window is looked at for a destruction that no event tells of. */
    private static final int DESTRUCTION_CHECK_MILLIS = 250;

    /** A piece of text waiting to be shown, or a request to clear what is shown. */
    private record Piece(String text, boolean isError, boolean clear) {
    }

    private final EventQueue events;
    private final LinkedBlockingQueue<String> lines = new LinkedBlockingQueue<>();
    /**
     * Guarded by itself, as are the fields from here to lastWasError: the
     * back end's own error lines come from painting too, on the Swing thread.
     */
    private final List<Piece> pending = new ArrayList<>();
    private int pendingLength;
    private boolean showScheduled;
    private final WireText.Decoder programText = new WireText.Decoder();
    private final WireText.Decoder errorText = new WireText.Decoder();
    private boolean lastWasError;
    private boolean closed;
    private boolean reading;
    private boolean announced;
    /** Guarded by this: the program showed text after the user's last typed line. */
    private boolean unreadText;
    /** Guarded by this: the program ended while it waited for a typed line. */
    private boolean readAbandoned;
    private final CountDownLatch userClosed = new CountDownLatch(1);
    private final CountDownLatch built = new CountDownLatch(1);
    /** Set on the Swing thread when the window could not be built: why. */
    private volatile RuntimeException notOpened;
    /** Swing thread only: the window has been built. */
    private boolean opened;

    /** Whether the program set the window's place or size; until then it gives way to the first graphics window. */
    private boolean placedByProgram;
    /**
     * Swing thread only: where the window was last put, frame included. The
     * frame's own bounds pass through other values while the window manager
     * frames a window just shown, and a graphics window placed by those
     * would cover part of the console. Made on the Swing thread too: the
     * first rectangle made waits for the window toolkit's classes.
     */
    private Rectangle put;
    private JFrame frame;
    private Transcript transcript;
    private JTextField inputLine;

    /** Where console windows of programs running at once stand apart. */
    private final ConsolePlaces places;

    private ConsoleWindow(EventQueue events, ConsolePlaces places) {
        this.events = events;
        this.places = places;
    }

    /**
     * Starts showing the console window and returns at once: the window is
     * built on the Swing thread, after the window toolkit has started, while
     * the program's first commands run. awaitOpen() tells whether it opened.
     */
    public static ConsoleWindow open(String title, EventQueue events, Settings settings) {
        ConsoleWindow console = new ConsoleWindow(events, ConsolePlaces.of(settings));
        SwingStart.later(new Runnable() {
            @Override
            public void run() {
                console.buildOrSayWhy(title);
            }
        });
        return console;
    }

    /** On the Swing thread: builds the window, or keeps why it could not be built. */
    private void buildOrSayWhy(String title) {
        try {
            build(title);
            opened = true;
        } catch (RuntimeException e) {
            notOpened = e;
        } catch (Error e) {
            notOpened = new IllegalStateException(e);
        } finally {
            built.countDown();
        }
    }

    /**
     * Waits until the window is shown; fails (with a HeadlessException among
     * others) when it could not be.
     */
    public void awaitOpen() throws InterruptedException {
        built.await();
        if (notOpened != null) {
            throw notOpened;
        }
    }

    /** On the Swing thread: whether the window has been built (the work handed over since comes after it). */
    boolean isOpen() {
        return opened;
    }

    private void build(String title) {
        frame = new JFrame(title);
        transcript = new Transcript(MAX_TRANSCRIPT);
        inputLine = new JTextField();
        Font font = Fonts.get(DEFAULT_FONT);
        transcript.setFont(font);
        inputLine.setFont(font);
        inputLine.addActionListener(new ActionListener() {
            @Override
            public void actionPerformed(ActionEvent e) {
                // After the program has ended the line takes no typing, ENTER included.
                if (inputLine.isEditable()) {
                    typed(inputLine.getText());
                }
            }
        });
        frame.setDefaultCloseOperation(WindowConstants.DO_NOTHING_ON_CLOSE);
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowClosing(WindowEvent e) {
                userClosesWindow();
            }
        });
        // The scroll bar is always there: the text's width then never changes
        // as it grows, which would wrap every line of it anew.
        frame.add(new JScrollPane(transcript, ScrollPaneConstants.VERTICAL_SCROLLBAR_ALWAYS,
                ScrollPaneConstants.HORIZONTAL_SCROLLBAR_NEVER), BorderLayout.CENTER);
        frame.add(inputLine, BorderLayout.SOUTH);
        // At a known place, so that the graphics windows can be put beside it
        // rather than over it: the screen's top-left corner, or a step or more
        // along the cascade from there when other programs' consoles stand there.
        Rectangle screen = GraphicsEnvironment.getLocalGraphicsEnvironment().getMaximumWindowBounds();
        int room = 1 + Math.min(screen.width - WIDTH, screen.height - HEIGHT) / Placement.CASCADE;
        int step = Placement.CASCADE * places.take(Math.max(1, room));
        put = new Rectangle(screen.x + step, screen.y + step, WIDTH, HEIGHT);
        frame.setBounds(put);
        frame.setVisible(true);
        inputLine.requestFocusInWindow();
        watchForDestruction();
    }

    /** On the Swing thread: the close button, or the window destroyed by the window manager. */
    private void userClosesWindow() {
        frame.dispose();
        places.release();
        closedByUser();
        userClosed.countDown();
    }

    /**
     * A window manager may destroy the window rather than ask it to close,
     * and nothing tells the window toolkit (see DestroyedWindows): it is
     * looked at a few times a second, and its end counts as the close button.
     */
    private void watchForDestruction() {
        Timer watch = new Timer(DESTRUCTION_CHECK_MILLIS, null);
        watch.addActionListener(new ActionListener() {
            @Override
            public void actionPerformed(ActionEvent e) {
                if (!frame.isDisplayable()) {
                    watch.stop();
                } else if (DestroyedWindows.destroyed(frame)) {
                    watch.stop();
                    userClosesWindow();
                }
            }
        });
        watch.start();
    }

    /** ENTER in the input line: the line is echoed in the transcript and handed to the program. */
    private void typed(String line) {
        synchronized (this) {
            unreadText = false;
        }
        inputLine.setText("");
        showPending();
        transcript.append(line + "\n", Transcript.Kind.TYPED);
        lines.add(WireText.encode(line));
    }

    private void closedByUser() {
        synchronized (this) {
            if (closed) {
                return;
            }
            closed = true;
            if (reading) {
                lines.add(END);
                return;
            }
            announced = true;
        }
        events.add(EventLine.notice(EventLine.Notice.CONSOLE_WINDOW_CLOSED));
    }

    /** The text is the program's bytes, one char per byte. */
    @Override
    public void print(String text, boolean isError) {
        if (!text.isEmpty()) {
            synchronized (this) {
                unreadText = true;
            }
        }
        synchronized (pending) {
            lastWasError = isError;
            add(new Piece(decoder(isError).next(text), isError, false));
        }
    }

    /** No character goes on past a line's end: what its stream kept is broken. */
    @Override
    public void println() {
        synchronized (pending) {
            add(new Piece(decoder(lastWasError).rest() + "\n", lastWasError, false));
        }
    }

    @Override
    public void clear() {
        synchronized (pending) {
            programText.rest();
            errorText.rest();
            add(new Piece("", false, true));
        }
    }

    private WireText.Decoder decoder(boolean isError) {
        return isError ? errorText : programText;
    }

    /** The text breaks off (a console read, the program's end): what the decoders kept shows as broken. */
    private void breakOff() {
        synchronized (pending) {
            for (boolean isError : new boolean[] {false, true}) {
                String broken = decoder(isError).rest();
                if (!broken.isEmpty()) {
                    add(new Piece(broken, isError, false));
                }
            }
        }
    }

    private void add(Piece piece) {
        synchronized (pending) {
            if (piece.clear()) {
                pending.clear();
                pendingLength = 0;
            }
            pending.add(piece);
            pendingLength += piece.text().length();
            if (pendingLength < SHOW_AT) {
                return;
            }
        }
        flush();
    }

    @Override
    public void flush() {
        synchronized (pending) {
            if (pending.isEmpty() || showScheduled) {
                return;
            }
            showScheduled = true;
        }
        SwingStart.later(new Runnable() {
            @Override
            public void run() {
                showPending();
            }
        });
    }

    /** On the event thread: moves the pending text into the transcript. */
    private void showPending() {
        List<Piece> pieces;
        synchronized (pending) {
            pieces = new ArrayList<>(pending);
            pending.clear();
            pendingLength = 0;
            showScheduled = false;
        }
        StringBuilder run = new StringBuilder();
        boolean runIsError = false;
        for (Piece p : pieces) {
            if (p.clear() || p.isError() != runIsError) {
                transcript.append(run.toString(), kindOf(runIsError));
                run.setLength(0);
                runIsError = p.isError();
            }
            if (p.clear()) {
                transcript.clear();
            }
            run.append(p.text());
        }
        transcript.append(run.toString(), kindOf(runIsError));
    }

    private static Transcript.Kind kindOf(boolean isError) {
        return isError ? Transcript.Kind.ERROR : Transcript.Kind.PROGRAM;
    }

    @Override
    public String readLine(CommandInput commands) throws InterruptedException {
        breakOff();
        flush();
        String typedAhead = lines.poll();
        synchronized (this) {
            if (typedAhead != null && typedAhead != END) {
                return typedAhead;
            }
            if (closed) {
                return endOfInput();
            }
            reading = true;
        }
        SwingStart.later(new Runnable() {
            @Override
            public void run() {
                takeKeyboard();
            }
        });
        try {
            while (true) {
                String line = lines.poll(50, TimeUnit.MILLISECONDS);
                if (line == END) {
                    synchronized (this) {
                        return endOfInput();
                    }
                }
                if (line != null) {
                    return line;
                }
                if (commands.ended()) {
                    synchronized (this) {
                        readAbandoned = true;
                    }
                    return ABANDONED;
                }
            }
        } finally {
            synchronized (this) {
                reading = false;
            }
        }
    }

    /** True when the window should outlive the program: it is open and holds text not yet read. */
    public synchronized boolean holdsUnreadText() {
        return !closed && unreadText && !readAbandoned;
    }

    /**
     * Shows all the program's text and marks the window as the program's last
     * word: the title says the program ended, and the input line takes no typing.
     */
    public void showAfterProgramEnd(String title) {
        breakOff();
        try {
            SwingStart.andWait(new Runnable() {
                @Override
                public void run() {
                    showPending();
                    frame.setTitle(title);
                    inputLine.setEditable(false);
                }
            });
        } catch (InvocationTargetException e) {
            Log.write("console window not marked as ended: " + e.getCause());
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** Returns once the user has closed the window. */
    public void awaitClosed() {
        try {
            userClosed.await();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /**
     * On the Swing thread: the console comes to the front with the keyboard in
     * its input line, as a program that waits for a console line needs it
     * there. Nothing happens when no read waits (any more), nor when the
     * console has the keyboard already: the user may have moved it to the text.
     */
    void takeKeyboard() {
        synchronized (this) {
            if (!reading || closed) {
                return;
            }
        }
        if (!frame.isActive()) {
            frame.toFront();
            inputLine.requestFocus();
        }
    }

    /** Whether a console read waits for the user's line. */
    synchronized boolean waitsForLine() {
        return reading;
    }

    /** On the Swing thread: where the console window was put on the screen, its frame included. */
    Rectangle bounds() {
        return new Rectangle(put);
    }

    /** On the Swing thread: whether the program has set the console's place or size itself. */
    boolean placedByProgram() {
        return placedByProgram;
    }

    /** On the Swing thread: the console window moves or changes size to make room for a graphics window. */
    void moveTo(Rectangle bounds) {
        if (!bounds.equals(put)) {
            put.setBounds(bounds);
            frame.setBounds(put);
        }
    }

    /** The console-closed event goes out once: with the first read that finds the window closed, unless queued already. */
    private String endOfInput() {
        if (announced) {
            return CLOSED_ANNOUNCED;
        }
        announced = true;
        return null;
    }

    @Override
    public void setFont(String font) {
        SwingStart.later(new Runnable() {
            @Override
            public void run() {
                Font f = Fonts.get(font);
                transcript.setFont(f);
                inputLine.setFont(f);
            }
        });
    }

    @Override
    public void setLocation(int x, int y) {
        SwingStart.later(new Runnable() {
            @Override
            public void run() {
                placedByProgram = true;
                put.setLocation(x, y);
                frame.setLocation(x, y);
            }
        });
    }

    @Override
    public void setSize(double width, double height) {
        SwingStart.later(new Runnable() {
            @Override
            public void run() {
                placedByProgram = true;
                put.setSize(GWindow.side(width), GWindow.side(height));
                frame.setSize(put.getSize());
            }
        });
    }
}
