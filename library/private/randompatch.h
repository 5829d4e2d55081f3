/*
 * randompatch.h: where the random-number generator takes its automatic seed
 * from. Not for student code.
 *
 * The environment variable RANDOM_SEED, when set, makes runs repeatable from
 * outside the program; otherwise the clock seeds the generator.
 */
#ifndef _randompatch_h
#define _randompatch_h

// The seed source; t is not used. RANDOM_SEED read as atoi reads it (blanks,
// an optional sign, decimal digits, 0 without digits), wrapped to 32 bits on
// overflow; otherwise the current time in seconds, kept to its low 31 bits so
// that it stays positive after 2038.
long patchedTime(long* t);

#endif // _randompatch_h
