package tvk.desktop;

import java.awt.Frame;
import java.lang.reflect.Method;
import tvk.system.Log;

/**
 * Whether a frame's window has been destroyed on the display behind the
 * window toolkit's back. A window manager (or a tool such as "xdotool
 * windowclose") can destroy a window outright instead of asking it to
 * close; the X toolkit then only forgets the window, and no event tells
 * the back end. The toolkit's own table of its windows is the one place
 * that knows, and it is not public: it is read by reflection, which the
 * program's launcher allows on a desktop (it opens the toolkit's package).
 * Where that cannot be done (a back end started by hand, another window
 * toolkit, a JDK whose inside differs), a destroyed window goes unnoticed,
 * as it would without this, and the log says so once.
 */
final class DestroyedWindows {
    /** The toolkit's inside, found once; null where it cannot be read. */
    private static final Inside INSIDE = Inside.find();

    private DestroyedWindows() {
    }

    /** True once the frame's window is gone from the display while the frame still holds it. */
    static boolean destroyed(Frame frame) {
        return INSIDE != null && INSIDE.forgotten(frame);
    }

    /** What is read of the X toolkit: a frame's peer, its window's number, and whether the toolkit still knows it. */
    private static final class Inside {
        private final Method peerOf;
        private final Class<?> xWindow;
        private final Method windowNumber;
        private final Method known;

        private Inside(Method peerOf, Class<?> xWindow, Method windowNumber, Method known) {
            this.peerOf = peerOf;
            this.xWindow = xWindow;
            this.windowNumber = windowNumber;
            this.known = known;
        }

        static Inside find() {
            try {
                Class<?> toolkit = Class.forName("sun.awt.X11.XToolkit");
                Method peerOf = toolkit.getDeclaredMethod("targetToPeer", Object.class);
                peerOf.setAccessible(true);
                Class<?> xWindow = Class.forName("sun.awt.X11.XBaseWindow");
                Method windowNumber = xWindow.getMethod("getWindow");
                windowNumber.setAccessible(true);
                Method known = toolkit.getDeclaredMethod("windowToXWindow", long.class);
                known.setAccessible(true);
                return new Inside(peerOf, xWindow, windowNumber, known);
            } catch (ReflectiveOperationException | RuntimeException e) {
                Log.write("a window destroyed by the window manager goes unnoticed: " + e);
                return null;
            }
        }

        /** A frame with no X window (not shown, or disposed) is not forgotten: nothing can destroy it. */
        boolean forgotten(Frame frame) {
            try {
                Object peer = peerOf.invoke(null, frame);
                return xWindow.isInstance(peer) && known.invoke(null, windowNumber.invoke(peer)) == null;
            } catch (ReflectiveOperationException | RuntimeException e) {
                return false;
            }
        }
    }
}
