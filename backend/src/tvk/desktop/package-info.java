/**
 * A back end on a display: each graphics window a real window
 * ({@code DesktopWindow}) that turns the user's mouse and keys into events,
 * the console a window of its own, the dialogs real modal dialogs.
 */
package tvk.desktop;
