/*
 * direction.h: the four compass directions, clockwise from NORTH.
 *
 *     Direction d = NORTH;
 *     d = rightFrom(d);                 // EAST
 *     cout << opposite(d) << endl;      // WEST
 *     for (Direction d = NORTH; d <= WEST; d++) ...
 *
 * Values outside NORTH..WEST can occur (d++ past WEST gives 4; reading at the
 * end of input stores -1); they name no direction and print as "???".
 */
#ifndef _direction_h
#define _direction_h

#include <iosfwd>
#include <string>

// A fixed underlying type, so that -1 and 4 are valid values to store.
enum Direction : int { NORTH = 0, EAST = 1, SOUTH = 2, WEST = 3 };

Direction leftFrom(Direction dir);      // 90 degrees anticlockwise
Direction rightFrom(Direction dir);     // 90 degrees clockwise
Direction opposite(Direction dir);
std::string directionToString(Direction dir);

std::ostream& operator<<(std::ostream& os, const Direction& dir);

// Reads one word and takes the first direction whose name begins with it,
// ignoring case ("n", "No", "north" are NORTH); raises an error when none
// does. At the end of input dir becomes -1 and the stream fails.
std::istream& operator>>(std::istream& is, Direction& dir);

// Postfix: stores dir + 1 without wrapping and returns the old value.
Direction operator++(Direction& dir, int);

#endif // _direction_h
