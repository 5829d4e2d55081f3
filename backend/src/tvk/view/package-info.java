/**
 * What the user sees, as the commands use it: the {@code Screen} where
 * graphics windows show, the {@code Console} where the program's text goes,
 * and the real {@code Dialogs}. The desktop and the off-screen back end each
 * have their own kinds.
 */
package tvk.view;
