/**
 * What the back end takes from its process's surroundings and gives back:
 * the settings from the environment, its own log, the descriptors the
 * program's launcher passes down, file names as commands carry them, files
 * written whole or not at all, only regular files opened, the byte that says
 * the output is delivered, and the commands the back end could not carry out.
 */
package tvk.system;
