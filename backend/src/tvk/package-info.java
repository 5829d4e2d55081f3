/**
 * tvk.jar, the back end: it holds a peer of every window, object, timer and
 * sound the program creates, and mirrors the library's classes.
 *
 * <ul>
 * <li>A peer class takes the name of the wire type it holds ({@code GWindow},
 * {@code GRect}, {@code GTextArea}, {@code GBufferedImage}, ...). Drawables are
 * {@code GObject}s; those that fill a box of a set size are {@code BoxedShape}s.
 * {@code Model} keeps them all by id.</li>
 * <li>A command is one {@code Command}: its text, argument schema, reply kind
 * and handler, in the table of its family ({@code WindowCommands},
 * {@code ObjectCommands}, {@code ShapeCommands}, {@code InteractorCommands},
 * {@code BufferedImageCommands}, {@code TimerCommands}, {@code SoundCommands},
 * {@code DialogCommands}, {@code ConsoleCommands}, {@code EventCommands}); a new
 * command is one more line in its family's table. {@code Backend} lists the
 * families for the {@code Dispatcher}, which makes a table when a line first
 * needs it.</li>
 * <li>A new drawable is one more {@code GObject} class that gives its outline,
 * its hit test and its look in its own frame; {@code Renderer}, the one place
 * that paints a window's content into a {@code Graphics2D}, places and paints
 * it with the rest, for the saved picture as for any other surface.</li>
 * <li>Events wait in the {@code EventQueue} as {@code EventLine}s until an
 * event request takes them. A new event source builds them with the
 * {@code EventLine} factories, of an {@code EventType} that mirrors the
 * library's, and adds them to the queue from any thread, as {@code Timers}
 * and {@code ScriptedInput} do.</li>
 * </ul>
 */
package tvk;
