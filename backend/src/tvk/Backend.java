package tvk;

import java.awt.Component;
import java.io.BufferedOutputStream;
import java.io.FileDescriptor;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.function.Consumer;
import java.util.function.Function;
import tvk.commands.CommandFamilies;
import tvk.commands.Context;
import tvk.desktop.ConsoleWindow;
import tvk.desktop.Desktop;
import tvk.desktop.DesktopDialogs;
import tvk.model.EventQueue;
import tvk.model.Model;
import tvk.model.Timers;
import tvk.offscreen.TerminalConsole;
import tvk.paint.Colors;
import tvk.protocol.CommandInput;
import tvk.protocol.Dispatcher;
import tvk.protocol.NoticeOutput;
import tvk.protocol.ReplyOutput;
import tvk.protocol.WireText;
import tvk.render.Pictures;
import tvk.script.ScriptedInput;
import tvk.script.UserScript;
import tvk.system.Delivery;
import tvk.system.Descriptors;
import tvk.system.Failures;
import tvk.system.Log;
import tvk.system.Settings;
import tvk.view.Console;
import tvk.view.Dialogs;
import tvk.view.Screen;

/**
 * The back end's parts and its main loop: read command lines, run them in
 * order, end cleanly. The commands reach the parts through it (Context), and
 * it runs each command as the dispatcher asks (Runner).
 */
final class Backend implements Context, Dispatcher.Runner {
    /**
     * The status the back end ends with, and says its delivery with, when console
     * text or a picture could not be written, or a command could not be carried
     * out; the program then ends with a failure.
     */
    static final int OUTPUT_LOST = 74;

    private final Model model;
    private final Screen screen;
    private final EventQueue events = new EventQueue();
    private final Timers timers = new Timers(events);
    /** On a desktop, the console window as it opens; null when the console is the terminal from the start. */
    private final ConsoleWindow consoleWindow;
    private final Object consoleLock = new Object();
    /** Guarded by consoleLock: the console, once known; until then nothing has been written to it. */
    private Console console;
    /** The real dialogs on a desktop; null without one. */
    private final Dialogs dialogs;
    private final UserScript script;
    private final ScriptedInput scriptedInput;
    /** Where the replies go: the descriptor the launcher names, or standard output for a back end started by hand. */
    private final FileOutputStream replyStream;
    private final ReplyOutput out;
    private final CommandInput input = new CommandInput(new FileInputStream(FileDescriptor.in));
    private final Dispatcher<Context> dispatcher;
    private final Pictures pictures;
    private final Delivery delivery;
    /** Commands the back end could not carry out; each cause is said once. */
    private final Failures failures;
    private final Settings settings;
    private final String programName;
    private final Object finishLock = new Object();
    private boolean finished;
    /** Lines the main loop has run; the end on a signal watches it move. */
    private volatile long linesRun;
    /** Counted down once the main loop runs no more lines: the input ended, or the program asked to end. */
    private final CountDownLatch inputRun = new CountDownLatch(1);
    /** How long the end on a signal waits for the main loop to run another line before it finishes without it. */
    private static final long QUIET_MILLIS = 1000;

    Backend(Settings settings, Screen screen) {
        this.settings = settings;
        programName = settings.programName;
        this.screen = screen;
        replyStream = replyStream(settings.replyFd);
        out = new ReplyOutput(new BufferedOutputStream(replyStream, 1 << 16));
        events.sendNoticesTo(out);
        events.tellNoticesTo(new NoticeOutput(settings.noticeFd));
        delivery = new Delivery(settings.deliveryFd);
        pictures = new Pictures(settings.pictureDir, settings.programName, delivery);
        model = new Model(List.of(pictures, screen));
        if (screen instanceof Desktop desktop) {
            desktop.attach(model, events);
            consoleWindow = settings.terminalConsole ? null
                    : ConsoleWindow.open(settings.programName + " - console", events, settings);
            if (consoleWindow != null) {
                desktop.keepClearOf(consoleWindow);
            }
            dialogs = new DesktopDialogs(input, new Function<String, Component>() {
                @Override
                public Component apply(String windowId) {
                    return desktop.frameOf(windowId);
                }
            });
        } else {
            consoleWindow = null;
            console = new TerminalConsole(settings.consoleInFd, settings.consoleOutFd);
            dialogs = null;
        }
        Consumer<String> toUser = new Consumer<String>() {
            @Override
            public void accept(String line) {
                tellUser(line);
            }
        };
        Colors.tellUnknownTo(toUser);
        failures = new Failures(toUser);
        script = UserScript.load(settings.scriptFile);
        scriptedInput = new ScriptedInput(script, model, events);
        dispatcher = new Dispatcher<>(this, out, this, CommandFamilies.IN_ORDER);
    }

    /**
     * The launcher names a descriptor of the replies' own, so that nothing the
     * JVM writes on standard output (its log, its warnings) can reach the
     * program among them. A back end started by hand replies on standard output.
     * One that cannot use the descriptor named ends at once: the program,
     * waiting for replies that would never come, then hears that it has ended.
     */
    private static FileOutputStream replyStream(int fd) {
        if (fd < 0) {
            return new FileOutputStream(FileDescriptor.out);
        }
        FileDescriptor d = Descriptors.wrap(fd);
        if (d == null) {
            throw new IllegalStateException("cannot reply on descriptor " + fd);
        }
        return new FileOutputStream(d);
    }

    /**
     * On a desktop the console is a window of its own, unless the settings keep
     * the terminal; a window that cannot be opened leaves the terminal too.
     * The window opens while the first commands run: the first command that
     * uses the console waits for it.
     */
    private Console openedConsole() {
        if (consoleWindow != null) {
            try {
                consoleWindow.awaitOpen();
                return consoleWindow;
            } catch (InterruptedException | RuntimeException e) {
                Log.write("no console window, the terminal is the console: " + e);
            }
        }
        return new TerminalConsole(settings.consoleInFd, settings.consoleOutFd);
    }

    /**
     * A line of the back end's own about what the program drew, shown where
     * the program's error text shows: a console window has it in red, and
     * standard error too, where the user may look instead; a terminal
     * console writes it on standard error once, in order with the program's text.
     */
    private void tellUser(String line) {
        Console shown = console();
        if (shown instanceof ConsoleWindow) {
            System.err.println(WireText.decode(line));     // the line holds the program's bytes, as the console does
        }
        shown.print(line + "\n", true);
        shown.flush();
    }

    /** The console if anything has used it yet; else null, and there is nothing in it to show or lose. */
    private Console usedConsole() {
        synchronized (consoleLock) {
            return console;
        }
    }

    @Override
    public Model model() {
        return model;
    }

    @Override
    public Screen screen() {
        return screen;
    }

    @Override
    public Console console() {
        synchronized (consoleLock) {
            if (console == null) {
                console = openedConsole();
            }
            return console;
        }
    }

    @Override
    public Dialogs dialogs() {
        return dialogs;
    }

    @Override
    public EventQueue events() {
        return events;
    }

    @Override
    public Timers timers() {
        return timers;
    }

    @Override
    public UserScript script() {
        return script;
    }

    @Override
    public ScriptedInput scriptedInput() {
        return scriptedInput;
    }

    @Override
    public ReplyOutput out() {
        return out;
    }

    @Override
    public CommandInput input() {
        return input;
    }

    /** The user answers what the program has shown: its console text must be seen first. */
    @Override
    public void runWaiting(Dispatcher.Step<?> step) throws InterruptedException {
        flushConsole();
        step.run();
    }

    /** Painting and user input take the model lock too, so they never see a command half done. */
    @Override
    public void runChange(Dispatcher.Step<?> step) throws InterruptedException {
        synchronized (model) {
            step.run();
        }
        screen.changed();
    }

    @Override
    public void replyAwaited() {
        out.replyAwaited();
        events.sendNoticesBeforeReply();
    }

    @Override
    public void failed(String line, Throwable failure) {
        failures.failed(line, failure);
    }

    void run() {
        Runtime.getRuntime().addShutdownHook(new Thread("tvk-finish") {
            @Override
            public void run() {
                finishOnSignal();
            }
        });
        input.start();
        try {
            while (true) {
                List<String> batch = input.poll();
                if (batch == null) {
                    // Idle: let the console text written so far be seen.
                    flushConsole();
                    batch = input.take();
                }
                for (String line : batch) {
                    try {
                        runLine(line);
                    } catch (OutOfMemoryError e) {
                        // Short of memory even to say so: the line still counts
                        // as not carried out, and the lines after it are run.
                        failed(line, e);
                    }
                    linesRun++;
                }
            }
        } catch (InterruptedException e) {
            end();
        }
    }

    private void runLine(String line) throws InterruptedException {
        if (line == CommandInput.END) {
            endOfInput();
        } else if (line == CommandInput.UNHELD) {
            CommandInput.Unheld unheld = input.nextUnheld();
            dispatcher.unheld(unheld.head(), unheld.bytes(), unheld.failure());
        } else {
            dispatcher.handle(line);
        }
    }

    /** The commands are all run: the back end ends, failing when reading them failed. */
    private void endOfInput() {
        Throwable stopped = input.stoppedBy();
        if (stopped != null) {
            failed(Failures.READING, stopped);
        }
        end();
    }

    /**
     * Writes the pictures and the pending console text and tells the program they
     * are delivered, then ends at once (AWT would linger otherwise). A console
     * window that holds text the user has not had the chance to read stays,
     * alone, until the user closes it; the program goes on without waiting.
     */
    @Override
    public void end() {
        inputRun.countDown();
        finish();
        int status = endStatus();
        if (usedConsole() instanceof ConsoleWindow window && window.holdsUnreadText()) {
            window.showAfterProgramEnd(programName + ConsoleWindow.ENDED_TITLE);
            releaseProgramStreams();
            delivery.say(status);
            window.awaitClosed();
            System.exit(0);
        }
        delivery.say(status);
        System.exit(status);
    }

    /**
     * Lets go of every stream the program shares, so that nothing waiting for
     * their end (a pipe's reader, the shell) waits for a console window. Its own
     * standard streams come back on /dev/null (the JDK does that for 0 to 2).
     */
    private void releaseProgramStreams() {
        try {
            System.in.close();
        } catch (IOException e) {
            Log.write("cannot close standard input: " + e.getMessage());
        }
        System.out.close();
        System.err.close();
        try {
            replyStream.close();
        } catch (IOException e) {
            Log.write("cannot close the reply pipe: " + e.getMessage());
        }
        Descriptors.close(settings.consoleInFd);
        Descriptors.close(settings.consoleOutFd);
    }

    /**
     * On a termination signal (the program ends while a console read waits,
     * or stops a back end that seemed to do nothing) the delivery is still
     * said, and the status still tells whether console text was lost.
     */
    private void finishOnSignal() {
        awaitInputRun();
        finish();
        delivery.say(endStatus());
        if (endStatus() != 0) {
            Runtime.getRuntime().halt(endStatus());
        }
    }

    /**
     * The program's last lines may still wait in the pipe, unread, when the
     * signal comes (a back end someone stopped, then continued by the
     * program's end): they are run first, for as long as the main loop keeps
     * running lines, so that what the program sent last is not dropped while
     * the delivery is said. A main loop that runs nothing for a while (it
     * waits for input that a live program has not sent) is not waited for.
     */
    private void awaitInputRun() {
        try {
            long seen;
            do {
                seen = linesRun;
            } while (!inputRun.await(QUIET_MILLIS, TimeUnit.MILLISECONDS) && linesRun != seen);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private int endStatus() {
        Console used = usedConsole();
        return (used == null || used.lostBecause() == null) && !pictures.anyFailed() && !failures.any()
                ? 0 : OUTPUT_LOST;
    }

    private void flushConsole() {
        Console used = usedConsole();
        if (used != null) {
            used.flush();
        }
    }

    /**
     * Runs once, on the normal end or on a termination signal; a second caller
     * waits until the first is done, so the process never ends halfway through a picture.
     */
    void finish() {
        synchronized (finishLock) {
            if (finished) {
                return;
            }
            finished = true;
            synchronized (model) {
                // Inside the lock: a picture written before is finished by now.
                delivery.endBegins();
                model.closeAllWindows();
            }
            flushConsole();
            reportLostConsoleText();
        }
    }

    /** One line on standard error, as a command-line tool says that its output failed. */
    private void reportLostConsoleText() {
        Console used = usedConsole();
        String reason = used == null ? null : used.lostBecause();
        if (reason != null) {
            System.err.println(programName + ": could not write console text: " + reason);
            System.err.flush();
        }
    }
}
