/**
 * tvk.jar, the back end: it holds a peer of every window, object, timer and
 * sound the program creates, mirrors the library's classes, draws them and
 * answers the program's command lines. {@code Main} starts it and
 * {@code Backend} holds its parts and runs its main loop.
 *
 * <p>Its packages are layers, each of which uses only those listed before it:
 * <ol>
 * <li>{@code tvk.system}: what the process takes from its surroundings and
 * gives back: the settings, the log, inherited descriptors, file names,
 * files written whole, the delivery byte.</li>
 * <li>{@code tvk.protocol}: the line protocol: reading command lines,
 * argument schemas, numbers, reply and event lines, event types, the
 * dispatcher.</li>
 * <li>{@code tvk.paint}: what drawing is made of: fonts and text metrics,
 * colours, pixel canvases, the controls' look, PNG writing, picture files
 * read and saved, pixel payloads.</li>
 * <li>{@code tvk.model}: the object family with each object's look, windows
 * and their regions, the event queue and timers.</li>
 * <li>{@code tvk.render}: a window's content put together, the regions'
 * layout, the pictures kept of windows.</li>
 * <li>{@code tvk.view}: the screen, console and dialogs the user sees, as
 * interfaces; {@code tvk.script}: the scripted user.</li>
 * <li>{@code tvk.offscreen} and {@code tvk.desktop}: the two screens
 * (with their consoles and, on a desktop, the real dialogs).</li>
 * <li>{@code tvk.commands}: the command families, which join the protocol
 * to the model and the view.</li>
 * </ol>
 * A check in the test suite keeps the packages free of cycles.
 *
 * <p>The back end is written without lambdas and method references
 * (anonymous classes instead), and its string concatenation is compiled
 * without method handles (backend/CMakeLists.txt): the first lambda makes the
 * JVM set up its method-handle machinery, which took about a fifth of a short
 * program's start off screen, and each one is linked on first use, with
 * classes made at run time that no class-data archive holds; on a desktop,
 * where the window toolkit sets up that machinery anyway, linking the
 * desktop's own lambdas still held up the commands at start.
 */
package tvk;
