package tvk.desktop;

import java.awt.Toolkit;
import java.lang.reflect.InvocationTargetException;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.FutureTask;
import javax.swing.SwingUtilities;
import tvk.system.Log;

/**
 * The way into the Swing thread for every part of the desktop. The window
 * toolkit takes long to start (it connects to the display and loads its
 * libraries), so it starts on a thread of its own as soon as the back end
 * knows it shows windows, and the commands go on meanwhile: work handed over
 * before the toolkit is up waits here, and reaches the Swing thread in the
 * order it was handed over, ahead of anything handed over later.
 */
final class SwingStart {
    private static final Object LOCK = new Object();
    /** Guarded by LOCK: the work handed over before the toolkit was up; null once it is. */
    private static List<Runnable> waiting;
    /** Guarded by LOCK: begin() has run; the toolkit is started or up. */
    private static boolean started;

    private SwingStart() {
    }

    /** Starts the toolkit now, unless it has been started already. */
    static void begin() {
        synchronized (LOCK) {
            if (started) {
                return;
            }
            started = true;
            waiting = new ArrayList<>();
        }
        // Not a lambda: the machinery for those takes a while to set up, and the toolkit should not wait for it.
        Thread starter = new Thread("tvk-toolkit") {
            @Override
            public void run() {
                startToolkit();
            }
        };
        starter.setDaemon(true);
        starter.start();
    }

    private static void startToolkit() {
        try {
            Toolkit.getDefaultToolkit();
        } catch (RuntimeException | Error e) {
            // Only a back end started by hand gets here with a display that takes no windows (the
            // program's launcher asks it first). Handing the work over below fails again.
            Log.write("the window toolkit did not start: " + e);
            System.err.println("tvk.jar: the window toolkit did not start, so no window can show: " + e.getMessage());
        }
        synchronized (LOCK) {
            for (Runnable work : waiting) {
                handOver(work);
            }
            waiting = null;
        }
    }

    /** As SwingUtilities.invokeLater, in order with all the work handed over here. */
    static void later(Runnable work) {
        synchronized (LOCK) {
            if (waiting != null) {
                waiting.add(work);
                return;
            }
        }
        handOver(work);
    }

    /** As SwingUtilities.invokeAndWait, in order with all the work handed over here. */
    static void andWait(Runnable work) throws InterruptedException, InvocationTargetException {
        FutureTask<Void> task = new FutureTask<>(work, null);
        later(task);
        try {
            task.get();
        } catch (ExecutionException e) {
            throw new InvocationTargetException(e.getCause());
        }
    }

    private static void handOver(Runnable work) {
        try {
            SwingUtilities.invokeLater(work);
        } catch (RuntimeException | Error e) {
            Log.write("work for the Swing thread lost: " + e);
        }
    }
}
