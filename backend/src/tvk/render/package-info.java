/**
 * A window's content put together: {@code Renderer} paints the canvas with
 * the regions where {@code WindowLayout} places them, for the saved picture
 * ({@code Pictures}) as for a window on the display.
 */
package tvk.render;
