/*
 * pixelpayload.h: the pictures that the back end sends after loading or
 * scaling a buffered image. Not for student code.
 *
 * The reply is Base64 text; decoded, it is a line with the width, a line
 * with the height, and then one colour line per pixel ("#RRGGBB", or any
 * colour text), row y = 0 first and x = 0 first within a row. Lines after
 * the last pixel are ignored.
 *
 *     PixelPayload picture = readPixelPayload(reply, "load");
 *     // picture.pixels[y][x] is 0xRRGGBB
 */
#ifndef _pixelpayload_h
#define _pixelpayload_h

#include <string>

#include "grid.h"

struct PixelPayload {
    int width = 0;
    int height = 0;
    Grid<int> pixels;       // height rows of width columns
};

// Decodes and reads a reply; member names the GBufferedImage operation in
// the messages ("GBufferedImage::load: image data does not contain valid
// height"). A reply announcing more pixels than it holds is refused before
// any grid is made, whatever size it announces.
PixelPayload readPixelPayload(const std::string& base64, const std::string& member);

#endif // _pixelpayload_h
