/**
 * The scripted user: the dialog answers and input steps of a
 * {@code UserScript}, played as events by {@code ScriptedInput} when an event
 * request finds none waiting.
 */
package tvk.script;
