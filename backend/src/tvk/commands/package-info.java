/**
 * The command families, one table of {@code Command}s each, which join the
 * protocol to the model and the view: a new command is one more line in its
 * family's table, a new family one more line in {@code CommandFamilies}. The
 * handlers reach the back end through {@code Context}.
 */
package tvk.commands;
