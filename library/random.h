/*
 * random.h: random integers, reals and chances from one process-wide
 * generator.
 *
 *     int die = randomInteger(1, 6);
 *     if (randomChance(0.25)) cout << "lucky" << endl;
 *
 * The generator seeds itself on the first draw from the environment variable
 * RANDOM_SEED when it is set, from the clock otherwise; setRandomSeed makes
 * the following draws repeatable from inside the program. The functions take
 * no lock: use them from one thread.
 */
#ifndef _random_h
#define _random_h

int randomInteger(int low, int high);           // low to high, both included
double randomReal(double low, double high);     // low included, high excluded
bool randomChance(double p);                    // true with probability p
void setRandomSeed(int seed);                   // seeds below 1 count as 1

#endif // _random_h
