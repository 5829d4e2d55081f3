/**
 * A back end without a display: windows drawn off screen only, and the
 * console on the program's own terminal (which a desktop may keep too).
 */
package tvk.offscreen;
