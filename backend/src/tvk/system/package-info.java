/**
 * What the back end takes from its process's surroundings and gives back:
 * the settings from the environment, its own log, the descriptors the
 * program's launcher passes down, file names as commands carry them, files
 * written whole or not at all (a device written straight into), and the byte
 * that says the output is delivered.
 */
package tvk.system;
