/*
 * colortext.h: colour texts and packed colours, read and written in one
 * place for every unit that meets them: the window unit's convertColorToRGB
 * and convertRGBToColor (gwindow.h, where student code finds them), the
 * objects' colours (gobjects.cpp, gtextarea.cpp, gbufferedimage.cpp) and the
 * pixel replies of buffered images (private/link/pixelpayload.cpp). Not for
 * student code.
 *
 *     int red = colorTextToRGB(" Red ");        // 0xFFFF0000
 *     std::string text = rgbToColorText(red);  // "#FF0000"
 *
 * A colour text is one of 13 names (case, blanks and underscores ignored)
 * or "#" and hexadecimal digits: eight carry their own alpha first, any
 * other count is made opaque. A packed colour is 0xAARRGGBB.
 */
#ifndef _colortext_h
#define _colortext_h

#include <string>

// The packed colour of a colour text; raises "convertColorToRGB: Illegal
// color - " or "convertColorToRGB: Undefined color - " and the text as given.
int colorTextToRGB(const std::string& colorName);

// "#RRGGBB" for an opaque colour, "#AARRGGBB" otherwise (upper-case digits).
std::string rgbToColorText(int rgb);

#endif // _colortext_h
