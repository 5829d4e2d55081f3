/**
 * The line protocol. {@code CommandInput} reads the command lines; a command
 * is one {@code Command} (its text, argument schema, reply kind, whether it
 * may wait, and what it runs) in the table of its family, and the {@code Dispatcher} finds it, parses its
 * {@code Args} and has it run. Replies go out through {@code ReplyOutput},
 * numbers in both directions through {@code Numbers}, and events as
 * {@code EventLine}s of an {@code EventType} that mirrors the library's.
 * Nothing here knows what the commands act on: that is the type parameter
 * of {@code Command} and {@code Dispatcher}.
 */
package tvk.protocol;
