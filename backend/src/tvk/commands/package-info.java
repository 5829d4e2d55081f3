/**
 * The command families, one table of {@code Command}s each, which join the
 * protocol to the model and the view: a new command is one more entry (a
 * small class of its own) in its family's table, a new family one more case
 * in {@code CommandFamilies}. The commands reach the back end through
 * {@code Context}; {@code OnObject} holds the kinds of command that act on
 * the object their first argument names.
 */
package tvk.commands;
