/**
 * The peers of what the program creates, as the library has them. A peer
 * class takes the name of the wire type it holds ({@code GWindow},
 * {@code GRect}, {@code GTextArea}, {@code GBufferedImage}, ...); drawables
 * are {@code GObject}s, and {@code Model} keeps them all by id, with the
 * windows. A new drawable is one more {@code GObject} class that gives its
 * outline, its hit test and its look in its own frame. Events wait in the
 * {@code EventQueue} until an event request takes them; a new event source
 * adds them from any thread, as {@code Timers} do.
 *
 * <p>Each class keeps its own state: a compound its stacking order (and it
 * tells each object as it adds it and lets it go), an object its place and
 * looks, a window its paint layer, regions and open list.
 */
package tvk.model;
